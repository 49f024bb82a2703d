// Any bytes as an image package ".pim".
#include "PkgFuzzRoundTrip.h"

#include "packages/JfPkgImages.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzzPackageRoundTrip<TJfPkgImages>(data, size);
}

// Any bytes as a string package ".pst".
#include "../pkg_images/PkgFuzzRoundTrip.h"

#include "packages/JfPkgStrings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzzPackageRoundTrip<TJfPkgStrings>(data, size);
}

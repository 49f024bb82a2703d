// Any bytes as a variable package ".pva".
#include "../pkg_images/PkgFuzzRoundTrip.h"

#include "packages/JfPkgVars.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzzPackageRoundTrip<TJfPkgVars>(data, size);
}

#include "CutAfterRename.h"

#include <cstdio>
#include <dlfcn.h>
#include <unistd.h>

namespace {

QByteArray g_suffix;

using Rename = int (*)(const char*, const char*);

Rename systemRename() {
    static const auto real = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "rename"));
    return real;
}

} // namespace

void cutAfterRenaming(const QByteArray& suffix) {
    g_suffix = suffix;
}

// Defined in the test program, this stands before the C library's for the program's own code.
extern "C" int rename(const char* from, const char* to) noexcept {
    const int result = systemRename()(from, to);
    if (result == 0 && !g_suffix.isEmpty() && QByteArray(from).endsWith(g_suffix))
        _exit(0);
    return result;
}

#include "ShortReads.h"

#include <algorithm>
#include <dlfcn.h>
#include <sys/uio.h>

namespace {

thread_local qint64 t_piece = 0;

using Readv = ssize_t (*)(int, const iovec*, int);

Readv systemReadv() {
    static const auto real = reinterpret_cast<Readv>(dlsym(RTLD_NEXT, "readv"));
    return real;
}

} // namespace

ShortReads::ShortReads(qint64 piece) {
    t_piece = piece;
}

ShortReads::~ShortReads() {
    t_piece = 0;
}

// Defined in the test program, this stands before the C library's for the program's own code.
extern "C" ssize_t readv(int fd, const iovec* pieces, int count) {
    if (t_piece <= 0 || count < 1)
        return systemReadv()(fd, pieces, count);
    // The buffers as given, the last one shortened and those past it left out.
    iovec shortened[16];
    int used = 0;
    size_t left = size_t(t_piece);
    for (; used < std::min(count, 16) && left > 0; ++used) {
        shortened[used] = pieces[used];
        shortened[used].iov_len = std::min(pieces[used].iov_len, left);
        left -= shortened[used].iov_len;
    }
    return systemReadv()(fd, shortened, used);
}

#include "platform/FilesReadAhead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

FilesReadAhead::FilesReadAhead(int count, std::function<File(int index)> fileAt)
    : m_count(count), m_fileAt(std::move(fileAt)) {
    // A reload that finds every student read before asks for nothing.
    if (m_count > 0)
        m_thread = std::thread([this] { run(); });
}

FilesReadAhead::~FilesReadAhead() {
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

void FilesReadAhead::run() {
    for (int index = 0; index < m_count; ++index) {
        if (m_stop)
            return;
        const File file = m_fileAt(index);
        // Not blocking: a FIFO planted in the data folder has no writer to wait for.
        const int fd = ::open(file.path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat info {};
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
            ::posix_fadvise(fd, 0, file.bytes, POSIX_FADV_WILLNEED);
        ::close(fd);
    }
}

} // namespace platform

/*
 * Moves written data to the disk at three scales: ranges of one growing file, whole file systems,
 * and the entries of single folders.
 */
#include "platform/DiskSync.h"

#include <QFile>
#include <QFileDevice>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

void EarlyWriteback::written(qint64 bytes) {
    constexpr qint64 kChunk = 4 << 20;
    m_pending += bytes;
    // flush() hands Qt's buffer to the kernel, which can only write back what it holds. When it
    // fails, the pending count stays and the next call tries the longer range.
    if (m_pending < kChunk || !m_file.flush())
        return;
    // This only starts the writing and does not wait, so the save still needs its final sync.
    const int fd = m_file.handle();
    if (fd >= 0)
        ::sync_file_range(fd, m_started, m_pending, SYNC_FILE_RANGE_WRITE);
    m_started += m_pending;
    m_pending = 0;
}

FileSystemSync::FileSystemSync(const QStringList& folders) {
    std::vector<dev_t> devices;
    for (const QString& folder : folders) {
        const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        struct stat st {};
        if (fd < 0 || ::fstat(fd, &st) != 0) {
            if (m_openError.isEmpty())
                m_openError = QStringLiteral("\"%1\": %2").arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
            if (fd >= 0)
                ::close(fd);
            continue;
        }
        // syncfs covers the whole file system, so a second folder on the same device needs no
        // descriptor.
        if (std::find(devices.begin(), devices.end(), st.st_dev) != devices.end()) {
            ::close(fd);
            continue;
        }
        devices.push_back(st.st_dev);
        m_descriptors.push_back(fd);
    }
}

FileSystemSync::~FileSystemSync() {
    for (const int fd : m_descriptors)
        ::close(fd);
}

bool FileSystemSync::sync(QString* error) {
    QString why = m_openError;
    // Each file system is synced even after a failure; the first reason is the one reported, and a
    // folder that failed to open counts as the first.
    for (const int fd : m_descriptors)
        if (::syncfs(fd) != 0 && why.isEmpty())
            why = QString::fromLocal8Bit(std::strerror(errno));
    if (error)
        *error = why;
    return why.isEmpty();
}

void syncFolderEntries(const QStringList& folders) {
    for (const QString& folder : folders) {
        const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) {
            ::fsync(fd);
            ::close(fd);
        }
    }
}

} // namespace platform

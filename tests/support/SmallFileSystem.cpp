/*
 * Mounts a tmpfs of a given size over a temporary folder, fills it on request and detaches it at
 * the end. The constructor either mounts or leaves a skip reason, so mounted() has to be checked
 * before fill(), which would otherwise write to the disk behind the folder.
 */
#include "support/SmallFileSystem.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

SmallFileSystem::SmallFileSystem(int kilobytes) {
    if (::geteuid() != 0) {
        m_skipReason = QStringLiteral("mounting a small file system needs root");
        return;
    }
    const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k,mode=0700";
    m_mounted = m_dir.isValid() && ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs",
                                           MS_NOSUID | MS_NODEV, options.constData()) == 0;
    if (!m_mounted)
        m_skipReason = QStringLiteral("tmpfs cannot be mounted here: ") + QString::fromLocal8Bit(std::strerror(errno));
}

SmallFileSystem::~SmallFileSystem() {
    // A lazy unmount succeeds even while a file there is still open. It runs before m_dir is
    // destroyed, so the folder is no mount point when it is removed.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
}

QString SmallFileSystem::path() const {
    return m_dir.path() + QLatin1Char('/');
}

qint64 SmallFileSystem::fill(qint64 leaveBytes, const QString& name) {
    const int fd = ::open(QFile::encodeName(path() + name).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return 0;
    const char zeros[4096] = {};
    qint64 total = 0;
    for (;;) {
        const ssize_t written = ::write(fd, zeros, sizeof zeros);
        // A short write still counts; the next one then fails and ends the loop.
        if (written <= 0)
            break;
        total += written;
    }
    // With 65536 bytes written and leaveBytes 4096, the file is cut to 61440.
    total = qMax<qint64>(0, total - leaveBytes);
    if (::ftruncate(fd, total) != 0)
        total = -1;
    ::close(fd);
    return total;
}

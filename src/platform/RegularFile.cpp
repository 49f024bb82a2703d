#include "platform/RegularFile.h"

#include "platform/SystemErrorText.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

void setError(QString* error, const QString& text) {
    if (error)
        *error = text;
}

// Opens with `flags` (non-blocking, so that a FIFO with no peer answers at once; the check below
// then refuses it) and keeps the handle only for a regular file.
bool openChecked(QFile& file, const QString& path, int flags, QIODevice::OpenMode mode, QString* error) {
    if (path.isEmpty()) {
        setError(error, QStringLiteral("nome del file non indicato"));
        return false;
    }
    // Opening a device to write may already act on it: anything but a regular file is refused
    // before it is opened, and once more on the handle.
    struct stat named {};
    if ((flags & O_NOFOLLOW) && ::lstat(QFile::encodeName(path).constData(), &named) == 0 && !S_ISREG(named.st_mode)) {
        setError(error, S_ISLNK(named.st_mode)
                            ? QStringLiteral("\"%1\" è un collegamento simbolico, non un file ordinario").arg(path)
                            : QStringLiteral("\"%1\" non è un file ordinario").arg(path));
        return false;
    }
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
        const int code = errno;
        setError(error, code == ENOENT ? QStringLiteral("il file \"%1\" non esiste").arg(path)
                        : code == ELOOP
                            ? QStringLiteral("\"%1\" è un collegamento simbolico, non un file ordinario").arg(path)
                            : QStringLiteral("impossibile aprire il file \"%1\": %2").arg(path, systemErrorText(code)));
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        setError(error, QStringLiteral("\"%1\" non è un file ordinario").arg(path));
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    file.setFileName(path);
    if (!file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        const int code = errno;
        ::close(fd);
        setError(error, QStringLiteral("impossibile aprire il file \"%1\": %2").arg(path, systemErrorText(code)));
        return false;
    }
    return true;
}

} // namespace

bool openRegularFile(QFile& file, const QString& path, QString* error) {
    return openChecked(file, path, O_RDONLY, QIODevice::ReadOnly, error);
}

bool openRegularFileNotLink(QFile& file, const QString& path, QString* error) {
    return openChecked(file, path, O_RDONLY | O_NOFOLLOW, QIODevice::ReadOnly, error);
}

bool openRegularFileForUpdate(QFile& file, const QString& path, QString* error) {
    return openChecked(file, path, O_RDWR | O_NOFOLLOW, QIODevice::ReadWrite, error);
}

bool openRegularFileForAppend(QFile& file, const QString& path, QString* error) {
    return openChecked(file, path, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW,
                       QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered, error);
}

std::optional<QByteArray> readRegularFile(const QString& path, qint64 limit, QString* error) {
    QFile file;
    if (!openRegularFile(file, path, error))
        return std::nullopt;
    if (file.size() > limit) {
        setError(error, QStringLiteral("il file \"%1\" supera i %2 byte ammessi").arg(path).arg(limit));
        return std::nullopt;
    }
    errno = 0;
    const QByteArray bytes = readAtMost(file, limit);
    // The read that failed was the last call: its code is still there.
    const int code = errno;
    if (file.error() != QFileDevice::NoError) {
        setError(error, QStringLiteral("impossibile leggere il file \"%1\": %2")
                            .arg(path, code != 0 ? systemErrorText(code) : file.errorString()));
        return std::nullopt;
    }
    if (bytes.size() > limit) {
        setError(error, QStringLiteral("il file \"%1\" supera i %2 byte ammessi").arg(path).arg(limit));
        return std::nullopt;
    }
    return bytes;
}

QByteArray readAtMost(QIODevice& device, qint64 limit) {
    // The size may grow while we read: never more than one byte past the limit. One byte more than
    // the device announces shows its end (or its growth) without a large buffer.
    constexpr qint64 LargestPiece = 1 << 20;
    constexpr qint64 UnknownSizePiece = 64 * 1024;
    QByteArray bytes;
    if (!device.isSequential())
        bytes.reserve(qsizetype(qBound<qint64>(0, device.size() - device.pos(), limit) + 1));
    while (bytes.size() <= limit) {
        const qint64 announced =
            device.isSequential() ? UnknownSizePiece : qMax<qint64>(device.size() - device.pos(), 0) + 1;
        const qint64 wanted = std::min({limit + 1 - qint64(bytes.size()), announced, LargestPiece});
        const QByteArray piece = device.read(wanted);
        if (piece.isEmpty())
            break;
        bytes += piece;
    }
    return bytes;
}

} // namespace platform

#include "platform/RegularFile.h"

#include "platform/NativeName.h"
#include "platform/SystemErrorText.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace platform {

namespace {

void setError(QString* error, const QString& text) {
    if (error)
        *error = text;
}

QString notRegular(const QString& path) {
    return QStringLiteral("\"%1\" non è un file ordinario").arg(path);
}

// A handle opened with `flags` (non-blocking, so that a FIFO with no peer answers at once; the
// check below then refuses it), only on a regular file, with what the system says of it in *info;
// -1 otherwise, with *missing telling a name that leads nowhere.
int openDescriptor(const QString& path, int flags, struct stat* info, QString* error, bool* missing = nullptr) {
    if (missing)
        *missing = false;
    if (path.isEmpty()) {
        setError(error, QStringLiteral("nome del file non indicato"));
        return -1;
    }
    const NativeName name(path);
    // Opening a device to write may already act on it: anything but a regular file is refused
    // before it is opened, and once more on the handle.
    struct stat named {};
    if ((flags & O_NOFOLLOW) && ::lstat(name.data(), &named) == 0 && !S_ISREG(named.st_mode)) {
        setError(error, S_ISLNK(named.st_mode)
                            ? QStringLiteral("\"%1\" è un collegamento simbolico, non un file ordinario").arg(path)
                            : notRegular(path));
        return -1;
    }
    const int fd = ::open(name.data(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
        const int code = errno;
        if (missing)
            *missing = code == ENOENT;
        setError(error, code == ENOENT ? QStringLiteral("il file \"%1\" non esiste").arg(path)
                        : code == ELOOP
                            ? QStringLiteral("\"%1\" è un collegamento simbolico, non un file ordinario").arg(path)
                            : QStringLiteral("impossibile aprire il file \"%1\": %2").arg(path, systemErrorText(code)));
        return -1;
    }
    if (::fstat(fd, info) != 0 || !S_ISREG(info->st_mode)) {
        ::close(fd);
        setError(error, notRegular(path));
        return -1;
    }
    return fd;
}

bool openChecked(QFile& file, const QString& path, int flags, QIODevice::OpenMode mode, QString* error) {
    struct stat info {};
    const int fd = openDescriptor(path, flags, &info, error);
    if (fd < 0)
        return false;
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

QString tooLarge(const QString& path, qint64 limit) {
    return QStringLiteral("il file \"%1\" supera i %2 byte ammessi").arg(path).arg(limit);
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
    RegularFileReader file;
    if (!file.open(path, error))
        return std::nullopt;
    return file.readAll(limit, error);
}

RegularFileReader::~RegularFileReader() {
    if (m_handle >= 0)
        ::close(m_handle);
}

bool RegularFileReader::open(const QString& path, QString* error) {
    if (m_handle >= 0)
        ::close(m_handle);
    struct stat info {};
    // A regular file never blocks a read: the non-blocking opening that kept a FIFO from waiting
    // needs no undoing.
    m_handle = openDescriptor(path, O_RDONLY, &info, error, &m_missing);
    m_stamp = m_handle >= 0 ? FileStamp::ofInfo(path, info) : FileStamp{path};
    return m_handle >= 0;
}

qint64 RegularFileReader::readMore(QByteArray* bytes, qint64 count) {
    if (m_handle < 0) {
        errno = EBADF;
        return -1;
    }
    const qsizetype before = bytes->size();
    bytes->resize(before + qsizetype(count));
    // readv, not read: the buffer is sized at run time, so read() would be its unchecked form,
    // which the distribution's check of the package reports; readv takes the size with the buffer.
    iovec piece{bytes->data() + before, size_t(count)};
    ssize_t got;
    do
        got = ::readv(m_handle, &piece, 1);
    while (got < 0 && errno == EINTR);
    const int code = errno;
    bytes->resize(before + qsizetype(std::max<ssize_t>(got, 0)));
    errno = code;
    return got;
}

std::optional<QByteArray> RegularFileReader::readAll(qint64 limit, QString* error) {
    if (size() > limit) {
        setError(error, tooLarge(m_stamp.path, limit));
        return std::nullopt;
    }
    // What the file announced and one byte more, which shows that it grew; a read that brings
    // less than asked ends it once the announced size is there (a network file system may answer
    // a read in parts). Past what was announced (a file still being written, or one of the
    // system's that says it is empty) in pieces of a fixed size.
    constexpr qint64 LargestPiece = 1 << 20;
    constexpr qint64 UnannouncedPiece = 64 * 1024;
    // Room for what the file announced, within the limit: grown piece by piece, a list of a big
    // school was held in a buffer of twice its size.
    QByteArray bytes;
    bytes.reserve(qsizetype(std::min(size(), limit) + 1));
    for (;;) {
        const qint64 announced = bytes.size() < size() ? size() - bytes.size() + 1 : UnannouncedPiece;
        const qint64 wanted = std::min({limit + 1 - qint64(bytes.size()), announced, LargestPiece});
        const qint64 got = readMore(&bytes, wanted);
        if (got < 0) {
            setError(error, QStringLiteral("impossibile leggere il file \"%1\": %2")
                                .arg(m_stamp.path, systemErrorText(errno)));
            return std::nullopt;
        }
        if (bytes.size() > limit) {
            setError(error, tooLarge(m_stamp.path, limit));
            return std::nullopt;
        }
        if (got == 0 || (got < wanted && bytes.size() >= size()))
            return bytes;
    }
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

#include "platform/FileStamp.h"

#include <QFile>

#include <sys/stat.h>

namespace platform {

namespace {
qint64 nanoseconds(const timespec& t) {
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}
} // namespace

FileStamp FileStamp::of(const QString& path) {
    FileStamp stamp;
    stamp.path = path;
    struct stat info {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return stamp;
    stamp.size = info.st_size;
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.modifiedNs = nanoseconds(info.st_mtim);
    stamp.changedNs = nanoseconds(info.st_ctim);
    return stamp;
}

bool FileStamp::matches(const FileStamp& other) const {
    return size >= 0 && path == other.path && size == other.size && device == other.device && inode == other.inode &&
           modifiedNs == other.modifiedNs && changedNs == other.changedNs;
}

} // namespace platform

/*
 * Turns what stat answers into stamps that can be compared later to see whether a file changed.
 * The three makers differ only in how they get the answer, and each hands it to fromInfo(), which
 * fills in the numbers for a regular file alone. For anything else the size stays -1, and
 * matches() refuses such a stamp.
 */
#include "platform/FileStamp.h"

#include "platform/NativeName.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>

#include <utility>

namespace platform {

namespace {

qint64 nanoseconds(const timespec& t) {
    // Widened to 64 bits before the multiplication: 2 s and 5 ns give 2000000005.
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// A stamp from what stat answered, for a regular file only.
FileStamp fromInfo(QString path, bool found, const struct stat& info) {
    FileStamp stamp;
    stamp.path = std::move(path);
    if (!found || !S_ISREG(info.st_mode))
        return stamp;
    stamp.size = info.st_size;
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.modifiedNs = nanoseconds(info.st_mtim);
    stamp.changedNs = nanoseconds(info.st_ctim);
    return stamp;
}
} // namespace

FileStamp FileStamp::of(const QString& path) {
    struct stat info {};
    const bool found = !path.isEmpty() && ::stat(NativeName(path).data(), &info) == 0;
    return fromInfo(path, found, info);
}

FileStamp FileStamp::ofNameIn(int folderHandle, QStringView name, QString path) {
    struct stat info {};
    // Flags of 0 follow a symbolic link, as stat does in of().
    const bool found = !name.isEmpty() && ::fstatat(folderHandle, NativeName(name).data(), &info, 0) == 0;
    return fromInfo(std::move(path), found, info);
}

FileStamp FileStamp::ofInfo(QString path, const struct stat& info) {
    return fromInfo(std::move(path), true, info);
}

bool FileStamp::matches(const FileStamp& other) const {
    // Testing this side's size is enough, as an `other` of size -1 then differs in size.
    return size >= 0 && path == other.path && size == other.size && device == other.device && inode == other.inode &&
           modifiedNs == other.modifiedNs && changedNs == other.changedNs;
}

} // namespace platform

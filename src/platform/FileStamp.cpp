#include "platform/FileStamp.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <utility>

namespace platform {

namespace {

qint64 nanoseconds(const timespec& t) {
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// A file name as the system takes it. The names stamped are nearly all plain ASCII, passed as
// they are, without the locale's codec and an allocation.
class NativeName {
public:
    explicit NativeName(QStringView name) {
        const bool ascii =
            name.size() < qsizetype(sizeof m_ascii) &&
            std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() > 0 && c.unicode() < 0x80; });
        if (!ascii) {
            m_other = QFile::encodeName(name.toString());
            m_data = m_other.constData();
            return;
        }
        std::transform(name.begin(), name.end(), m_ascii, [](QChar c) { return char(c.unicode()); });
        m_ascii[name.size()] = '\0';
        m_data = m_ascii;
    }
    const char* data() const { return m_data; }

private:
    char m_ascii[512];
    QByteArray m_other;
    const char* m_data = nullptr;
};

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
    const bool found = !name.isEmpty() && ::fstatat(folderHandle, NativeName(name).data(), &info, 0) == 0;
    return fromInfo(std::move(path), found, info);
}

bool FileStamp::matches(const FileStamp& other) const {
    return size >= 0 && path == other.path && size == other.size && device == other.device && inode == other.inode &&
           modifiedNs == other.modifiedNs && changedNs == other.changedNs;
}

} // namespace platform

#pragma once

#include <QString>
#include <QStringView>

struct stat;

namespace platform {

// What tells whether a file still holds what was read from it: the file itself (device and
// inode: a file saved through a temporary is a new one), its size and the times of its last
// change, to the nanosecond. A stamp of a missing file matches nothing, not even itself.
struct FileStamp {
    QString path;
    qint64 size = -1;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;

    static FileStamp of(const QString& path);
    // The stamp of `name` in the open folder `folderHandle`, `path` being where that is.
    static FileStamp ofNameIn(int folderHandle, QStringView name, QString path);
    // The stamp of what the system answered for `path` (an opened file's own answer).
    static FileStamp ofInfo(QString path, const struct stat& info);
    bool matches(const FileStamp& other) const;
};

} // namespace platform

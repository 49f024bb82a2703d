#pragma once

#include "disk/OperationLog.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace powercut {

// A folder's files as a power cut left them: path under the folder -> bytes, and its sub-folders;
// the files' modification times (ns) beside, left out of a comparison.
struct FileTree {
    QMap<QString, QByteArray> files;
    QStringList folders;
    QMap<QString, qint64> times;
    bool operator==(const FileTree& other) const { return files == other.files && folders == other.folders; }
};

// How much of what was not synced a crash state keeps.
enum class Loss {
    Everything, // every folder and file as its last sync left it
    Nothing,    // everything as the program last saw it
    DataOnly,   // the names as last seen, every file's bytes as last synced (names reach the disk first)
    Some,       // each folder with its changes up to one, in order; each file with its writes up to one,
                // that one maybe in part
};

// The disk of a recorded run, operation after operation, with for each folder and file both
// what the program sees and what has reached the disk: a file's bytes once it was synced, a
// folder's names once the folder was synced (or anything was, with syncfs). The conservative
// rules of a power loss: nothing else is known to be there. Folders are independent of each
// other; the changes within one reach the disk in the order they were made, as a journaling file
// system commits them (no writer could survive a disk that reorders two renames in one folder).
class CrashDisk {
public:
    // The disk as the files under `folder` are now, all of it on the disk.
    explicit CrashDisk(const FileTree& tree);

    // False with error() when the record names what the disk does not hold, or a call the
    // replayer cannot rebuild.
    bool apply(const Record& record);
    QString error() const { return m_error; }

    // One state a power cut at this point may leave; `seed` picks among those of Loss::Some.
    FileTree crashState(Loss loss, quint32 seed = 0) const;

private:
    struct Change { // a change not yet synced: of a file's bytes, or of a folder's names
        bool truncation = false;
        qint64 offset = 0;
        QByteArray bytes; // written at `offset`; empty for a truncation to `offset`
        QString name;     // a folder's: the name set (to `inode`) or, when inode < 0, removed
        int inode = -1;
        int call = 0; // the record that made it: a rename's two names change together
    };
    struct Inode {
        bool folder = false;
        QByteArray bytes;
        QByteArray durableBytes;
        qint64 time = 0;
        qint64 durableTime = 0;
        std::map<QString, int> names;
        std::map<QString, int> durableNames;
        std::vector<Change> pending;
    };

    int newInode(bool folder);
    int folderFor(const QString& path);
    // The inode a path names, or -1; the parent folder's inode and the last name with `parent`.
    int find(const QString& path) const;
    bool parentOf(const QString& path, int* parent, QString* name);
    void setName(int folder, const QString& name, int inode);
    void write(int inode, const Change& change, qint64 time);
    void makeDurable(int inode);
    bool fail(const Record& record, const QString& why);

    std::vector<Inode> m_inodes; // 0 is the watched folder
    std::map<int, int> m_descriptors;
    int m_calls = 0; // records applied
    QString m_error;
};

} // namespace powercut

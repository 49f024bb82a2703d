#pragma once

#include "platform/OrderedWorkers.h"

#include <QList>
#include <QString>

#include <functional>

// A file to pack: where it is read from and the name it is stored under; when known, the
// identity of the file listed there, which must still be the file read.
struct VtbSource {
    QString path;
    QString name;
    quint64 device = 0;
    quint64 inode = 0; // 0: not known
};

// Writes a backup container from a list of files. `workers` threads read and deflate the files
// (zlib, default level 6, 15-bit window), each taking the next file as soon as it is free, at most
// 2 x workers files ahead of the entry written next; the entries are written in list order as soon
// as each one and all before it are ready, so memory stays within workers x (file + its stream)
// plus the finished entries waiting their turn, and the bytes are those of a single-threaded
// writer. The container is written to a temporary sibling, pushed towards the disk while it grows,
// and renamed over fileName only when complete; on any failure the temporary goes.
//
// Only files that are themselves regular files are packed: a symbolic link, a file with other
// names (a hard link, which may be any file of the disk) or a file other than the one listed
// fails the backup. The container holds personal data: it is readable by no more people than the
// files packed into it (its permissions are theirs in common, and never wider than a new file's).
class VtbWriter {
public:
    explicit VtbWriter(int workers = OrderedWorkers::defaultCount());

    // After each listed file is packed (or skipped as empty): files done so far and the list's
    // length. Called on the calling thread.
    std::function<void(int done, int total)> progress;
    // Asked after each file; true stops the backup as a failure ("backup interrotto"), its
    // temporary removed.
    std::function<bool()> stopRequested;

    bool write(const QString& fileName, const QList<VtbSource>& sources);

    QString errorString() const { return m_error; }
    int entriesWritten() const { return m_entries; }
    int workers() const { return m_workers; }

    // One entry as it is stored: header and stream; empty for an empty file.
    static QByteArray packEntry(const QString& name, const QByteArray& contents);

private:
    int m_workers;
    int m_entries = 0;
    QString m_error;
};

#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class QFileDevice;

namespace platform {

// Starts the disk's writing of a large file while the file is still being written, a few
// megabytes at a time, so that the sync ending the save finds little left to wait for. Writes
// must go to the file in order from its start; call written() after each.
class EarlyWriteback {
public:
    explicit EarlyWriteback(QFileDevice& file) : m_file(file) {}
    void written(qint64 bytes);

private:
    QFileDevice& m_file;
    qint64 m_started = 0; // bytes whose writing was started
    qint64 m_pending = 0; // bytes written since
};

// Many files made durable at once: one sync of each file system the folders lie on, in place of
// one sync per file (each of which waits for the disk). Made before the files are written, so
// that sync() also reports a write-back error that happened in between.
class FileSystemSync {
public:
    explicit FileSystemSync(const QStringList& folders);
    ~FileSystemSync();
    FileSystemSync(const FileSystemSync&) = delete;
    FileSystemSync& operator=(const FileSystemSync&) = delete;

    // Everything written on those file systems so far reaches the disk; false with the reason
    // when a folder could not be opened or the disk refused.
    bool sync(QString* error);

private:
    std::vector<int> m_descriptors; // one open folder per file system
    QString m_openError;
};

// The names made, renamed or removed in each folder reach the disk: one fsync per folder, which
// waits for its entries alone where a sync of the file system waits for everything written on
// it meanwhile, other programs' files too. For renames after the files themselves were synced;
// a folder that cannot be synced loses only the guarantee against a power cut in the next
// moments, so failures are not reported.
void syncFolderEntries(const QStringList& folders);

} // namespace platform

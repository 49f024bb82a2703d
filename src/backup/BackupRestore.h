#pragma once

#include "backup/VtbEntry.h"
#include "platform/OrderedWorkers.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QFile;

namespace platform {
class SaveFile;
}

// Puts a full backup back into the data folders, all or nothing, across a kill or a power cut too.
// check() reads every header of the container (VtbReader::list) and refuses any name a backup
// does not hold (see restoreFolderOf), any name given twice and a container larger in all than a
// school's data (vtb::kMaxTotalSize), before anything is written. restore() refuses the whole
// backup when a target is not a regular file (a link, a folder, a device: see platform/SaveFile)
// or when a file system cannot hold the new files beside the old ones with kFreeSpaceReserve to
// spare, then writes each file beside its target under a temporary name, several at once,
// inflating and checking its stream on the way, and makes them all durable with one sync of the
// folders' file systems. A failure up to there (a damaged stream among them, a file that cannot
// be written) stops the other workers, removes every temporary file and leaves the folders as
// they were. Then the restore is recorded in a journal and the files put in place, the archives
// first and the students list last (backup/RestoreJournal.h): a restore cut short from there on
// is finished by the next start, and one that fails in place is undone at once.
class BackupRestore {
public:
    // `workers` threads inflate and write the files.
    explicit BackupRestore(int workers = OrderedWorkers::defaultCount());

    static constexpr qint64 kFreeSpaceReserve = 64LL * 1024 * 1024;

    // After each file written beside its target: files done and their number, counted in order
    // on the calling thread.
    std::function<void(int done, int total)> progress;
    // Bytes free for this program's user on the file system of an existing folder, -1 when
    // unknown (then not checked); the system's figure when empty.
    std::function<qint64(const QString& folder)> freeSpace;

    bool check(const QString& fileName);
    bool restore(const QString& studentsFolder, const QString& archivesFolder);

    // The entries read (all after a successful check).
    const QList<VtbEntry>& entries() const { return m_entries; }
    QString errorString() const { return m_error; }

    // The names check alone, on entries a reader accepted.
    static bool checkNames(const QList<VtbEntry>& entries, QString* error);

private:
    struct Target {
        VtbEntry entry;
        QString path;
    };
    static QString existingFolderOf(const QString& folder);
    static qint64 availableBytes(const QString& folder);
    bool roomFor(const QList<Target>& targets, const QStringList& folders);
    // Inflates target's entry into save's temporary and closes it; empty, or why it failed.
    static QString stage(QFile& container, const Target& target, platform::SaveFile& save);

    int m_workers;

    QString m_fileName;
    QList<VtbEntry> m_entries;
    bool m_checked = false;
    QString m_error;
};

#pragma once

#include "backup/VtbEntry.h"

#include <QList>
#include <QString>

#include <functional>

// Puts a full backup back into the data folders, all or nothing as far as the file system allows.
// check() reads the whole container (VtbReader) and refuses any name a backup does not hold (see
// restoreFolderOf) and any name given twice, before anything is written. restore() refuses the
// whole backup when a target is not a regular file (a link, a folder, a device: see
// platform/SaveFile), then writes each file beside its target under a temporary name and, only
// when all of them are written, puts them in place of the targets: the archives first, the
// students list last. A failure before that removes the temporary files and leaves the folders as
// they were.
class BackupRestore {
public:
    // After each file written beside its target: files done and their number.
    std::function<void(int done, int total)> progress;

    bool check(const QString& fileName);
    bool restore(const QString& studentsFolder, const QString& archivesFolder);

    // The entries read (all after a successful check).
    const QList<VtbEntry>& entries() const { return m_entries; }
    QString errorString() const { return m_error; }

    // The temporary name a file is written under before it replaces target: the target's name,
    // "." and six letters, the form whose copies left by a crash the program removes at start.
    static QString stagedName(const QString& target);
    // The names check alone, on entries a reader accepted.
    static bool checkNames(const QList<VtbEntry>& entries, QString* error);

private:
    QString m_fileName;
    QList<VtbEntry> m_entries;
    bool m_checked = false;
    QString m_error;
};

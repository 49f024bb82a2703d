#pragma once

#include <QString>
#include <QStringList>

// What a crash, a kill or a power cut leaves behind, cleared when the program or a command-line
// tool starts on the data:
// - a restore of a backup cut short (backup/RestoreJournal.h), finished or undone under the
//   students list's lock, unless a station holds it (it is restoring right now);
// - the copies of interrupted saves beside the data files in `dataFolders` (a backup's copy in the
//   backup folder among them), once a minute old, since a station of the school may be saving
//   right now; a restore's own files are left to the restore's journal;
// - the private copies of update installers (platform/InstallerCopies.h), once an hour old, by
//   when an installer started by an earlier run has done its work;
// - a change of the students list and a student's files cut short (students/StudentFilesChange.h),
//   finished or undone, unless a station holds the list's lock (it finishes its own);
// - the students list's lock in `studentsFolder`, and each student's lock in `archivesFolder`, when
//   its holder is gone (a restore or a writer killed mid-way), by the lock's own rules.
struct SweepReport {
    QStringList removed;       // one line per thing removed, for the log
    QString restore;           // what became of a restore cut short, for the log; empty when none
    QStringList restoreNotice; // the same for the teacher
};
SweepReport sweepLeftovers(const QStringList& dataFolders, const QString& studentsFolder,
                           const QString& archivesFolder);

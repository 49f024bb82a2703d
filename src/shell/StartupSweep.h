#pragma once

#include <QString>
#include <QStringList>

// What a crash, a kill or a power cut leaves behind, cleared when the program starts:
// - the copies of interrupted saves beside the data files in `dataFolders` (a restore's ".vtbrst"
//   copies among them, and a backup's copy in the backup folder), once a minute old, since a
//   station of the school may be saving right now;
// - the private copies of update installers (platform/InstallerCopies.h), once an hour old, by
//   when an installer started by an earlier run has done its work;
// - a change of the students list and a student's files cut short (students/StudentFilesChange.h),
//   finished or undone, unless a station holds the list's lock (it finishes its own);
// - the students list's lock in `studentsFolder` when its holder is gone (a restore or a writer
//   killed mid-way), by the lock's own rules.
// Returns one line per thing removed, for the log.
QStringList sweepLeftovers(const QStringList& dataFolders, const QString& studentsFolder);

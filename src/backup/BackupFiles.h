#pragma once

#include "backup/VtbEntry.h"
#include "backup/VtbWriter.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// The files of a full backup, in the order they are packed: the students list "Allievi.rec",
// "Allievi0.Rec" and its safety copy "Allievi1.Rec" from the students folder; then, for each
// student code in ascending order, the question archive "NQAdddd.RKD" with its exam-sheet history
// "STSdddd.RKD", then the stick archive "VTKdddd.RKD" with "STKdddd.RKD". Names are found ignoring
// case and stored with the spelling above.
//
// The folders are listed without following links: a name that is not itself a regular file (a
// symbolic link, a folder, a device), a file that has other names on the disk (a hard link, which
// may be any file) and the school's power-off secret "Spegnimento.key" beside the list, under any
// name, are left out and named in `skipped`.
struct BackupFileList {
    QList<VtbSource> files;    // the listed files that exist
    QStringList missingCopies; // "Allievi0.Rec", "Allievi1.Rec" not there: copies never made
    QStringList missing;       // histories not beside their archives (folder + name)
    QStringList skipped;       // names left out, each with the reason
    int students = 0;          // question or stick archives found (a student may have both)
    bool hasStudentsList = false;
};

BackupFileList listBackupFiles(const QString& studentsFolder, const QString& archivesFolder);

// Where a stored name goes back on a restore: the students folder for the three list files, the
// archives folder for NQA/STS/VTK/STK + four digits + ".RKD", nowhere for anything else (paths,
// "..", other files). canonical receives the spelling the file is written with.
enum class BackupFolder { None, Students, Archives };
BackupFolder restoreFolderOf(const QString& storedName, QString* canonical = nullptr);

// Students whose question or stick archive is among the stored names, each once.
int studentCount(const QStringList& storedNames);

// What a teacher is told of a backup before it replaces the school's data.
struct BackupSummary {
    QDateTime made; // the file's last write: a backup is written once, whole
    int students = 0;
};
BackupSummary summarizeBackup(const QString& fileName, const QList<VtbEntry>& entries);

#include "students/StudentsListLock.h"

#include <QDir>

StudentsListLock::StudentsListLock(const QString& studentsFolder, int waitMs)
    // A restore may fill a students folder that does not exist yet.
    : ShareFileLock(fileName(studentsFolder), QStringLiteral("elenco allievi"), waitMs, Folder::Made) {}

QString StudentsListLock::fileName(const QString& studentsFolder) {
    return QDir(studentsFolder).filePath(QStringLiteral("Allievi.lck"));
}

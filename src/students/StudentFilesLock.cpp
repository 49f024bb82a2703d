/*
 * Places a student's lock beside his archive.
 */
#include "students/StudentFilesLock.h"

#include <QFileInfo>

StudentFilesLock::StudentFilesLock(const QString& archiveFile, int waitMs)
    : ShareFileLock(fileName(archiveFile),
                    QStringLiteral("archivio dell'allievo \"%1\"").arg(QFileInfo(archiveFile).fileName()), waitMs) {}

// The path is made absolute because locks held in this process are matched by file name.
QString StudentFilesLock::fileName(const QString& archiveFile) {
    const QFileInfo file(archiveFile);
    return file.absolutePath() + QLatin1Char('/') + file.completeBaseName() + QStringLiteral(".lck");
}

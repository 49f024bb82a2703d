/*
 * Packs the files listed from the tree's Allievi/ and Schede/ folders into one backup, so both
 * must be complete before the call; Backup/ is created when needed.
 */
#include "demo/DemoBackup.h"

#include "backup/BackupFiles.h"
#include "backup/VtbWriter.h"

#include <QDir>

namespace demo {

bool writeDemoBackup(const QString& root, QString* error) {
    const BackupFileList list = listBackupFiles(root + QStringLiteral("Allievi/"), root + QStringLiteral("Schede/"));
    VtbWriter writer;
    if (QDir().mkpath(root + QStringLiteral("Backup/")) &&
        writer.write(root + QStringLiteral("Backup/01-Vantorigo.vtb"), list.files))
        return true;
    *error = QStringLiteral("backup dimostrativo: ") + writer.errorString();
    return false;
}

} // namespace demo

/*
 * Clears what an interrupted earlier run left behind: temporary copies of saves, installer copies,
 * a half-done change of student files and an abandoned students list lock. It returns one
 * log-ready line per item removed; the interrupted change adds none.
 */
#include "shell/StartupSweep.h"

#include "platform/InstallerCopies.h"
#include "platform/SaveFile.h"
#include "students/StudentFilesChange.h"
#include "students/StudentsListLock.h"

#include <QFileInfo>

namespace {

constexpr int kSaveCopyAgeSecs = 60;
constexpr int kInstallerCopyAgeSecs = 3600;

} // namespace

QStringList sweepLeftovers(const QStringList& dataFolders, const QString& studentsFolder) {
    // A save cut short may have left a full copy of personal data beside the file.
    const QStringList patterns = {QStringLiteral("*.rec"), QStringLiteral("*.rkd"), QStringLiteral("*.xml"),
                                  QStringLiteral("*.dat"), QStringLiteral("*.key"), QStringLiteral("*.xxx"),
                                  QStringLiteral("*.vtb")};
    QStringList folders = dataFolders;
    // Unset folders arrive as empty strings and are left out, and a folder given twice is swept
    // once.
    folders.removeAll(QString());
    folders.removeDuplicates();
    QStringList removed;
    for (const QString& folder : folders)
        for (const QString& name : platform::removeStaleTemporaries(folder, patterns, kSaveCopyAgeSecs))
            removed << QStringLiteral("Copia temporanea di un salvataggio interrotto eliminata - File: ") + folder +
                           name;
    for (const QString& copy : platform::removeStaleInstallerCopies(kInstallerCopyAgeSecs))
        removed << QStringLiteral("Copia privata di un aggiornamento eliminata - Cartella: ") + copy;

    finishInterruptedChangeAtStart();

    const QString lockFile = StudentsListLock::fileName(studentsFolder);
    // The file has to exist before the lock is tried; otherwise a lock taken afresh would be
    // reported as an abandoned one.
    if (!studentsFolder.isEmpty() && QFileInfo(lockFile).exists()) {
        // Taken only when its holder is gone; letting it go removes the file.
        StudentsListLock lock(studentsFolder, 0);
        if (lock.acquire())
            removed << QStringLiteral("Blocco dell'elenco allievi abbandonato eliminato - File: ") + lockFile;
    }
    return removed;
}

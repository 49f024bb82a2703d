#include "startup/StartupSweep.h"

#include "backup/RestoreJournal.h"
#include "platform/InstallerCopies.h"
#include "platform/SaveFile.h"
#include "students/StudentFilesChange.h"
#include "students/StudentFilesLock.h"
#include "students/StudentsListLock.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr int kSaveCopyAgeSecs = 60;
constexpr int kInstallerCopyAgeSecs = 3600;

} // namespace

SweepReport sweepLeftovers(const QStringList& dataFolders, const QString& studentsFolder,
                           const QString& archivesFolder) {
    SweepReport report;
    // First, while its journal still names every file it needs: a restore's files have the form of
    // an interrupted save's copy, and the old ones among them are the school's data.
    if (interruptedRestoreLeft(studentsFolder, archivesFolder)) {
        StudentsListLock lock(studentsFolder, 0);
        if (lock.acquire()) {
            const RestoreRecovery recovery = finishInterruptedRestore(studentsFolder, archivesFolder);
            report.restore = recovery.logLine();
            report.restoreNotice = recovery.notice();
        }
    }

    // A save cut short may have left a full copy of personal data beside the file.
    const QStringList patterns = {QStringLiteral("*.rec"), QStringLiteral("*.rkd"), QStringLiteral("*.xml"),
                                  QStringLiteral("*.dat"), QStringLiteral("*.key"), QStringLiteral("*.xxx"),
                                  QStringLiteral("*.vtb")};
    QStringList folders = dataFolders;
    folders.removeAll(QString());
    folders.removeDuplicates();
    for (const QString& folder : folders)
        for (const QString& name :
             platform::removeStaleTemporaries(folder, patterns, kSaveCopyAgeSecs, RestoreJournal::leftoverSuffixes()))
            report.removed << QStringLiteral("Copia temporanea di un salvataggio interrotto eliminata - File: ") +
                                  folder + name;
    for (const QString& copy : platform::removeStaleInstallerCopies(kInstallerCopyAgeSecs))
        report.removed << QStringLiteral("Copia privata di un aggiornamento eliminata - Cartella: ") + copy;

    finishInterruptedChangeAtStart();

    // A student's lock whose writer was killed mid-save: taken over, which its rules allow only
    // when the holder is gone, and let go.
    if (!archivesFolder.isEmpty()) {
        const QDir archives(archivesFolder);
        for (const QString& name : archives.entryList({QStringLiteral("NQA????.lck"), QStringLiteral("VTK????.lck")},
                                                      QDir::Files | QDir::Hidden | QDir::System)) {
            const QString archive = archives.filePath(QFileInfo(name).completeBaseName() + QStringLiteral(".RKD"));
            StudentFilesLock lock(archive, 0);
            if (lock.acquire())
                report.removed << QStringLiteral("Blocco di un allievo abbandonato eliminato - File: ") +
                                      archives.filePath(name);
        }
    }

    const QString lockFile = StudentsListLock::fileName(studentsFolder);
    if (!studentsFolder.isEmpty() && QFileInfo(lockFile).exists()) {
        // Taken only when its holder is gone; letting it go removes the file.
        StudentsListLock lock(studentsFolder, 0);
        if (lock.acquire())
            report.removed << QStringLiteral("Blocco dell'elenco allievi abbandonato eliminato - File: ") + lockFile;
    }
    return report;
}

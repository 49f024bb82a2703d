/*
 * Packs the students' files into one backup file and puts such a file back, with questions,
 * progress, log lines and messages around both. A backup asks first, then lists the files, writes
 * them and stores its date. A restore checks the file first, asks with the figures found in it,
 * and goes on only while holding the students list lock. In both, an empty errore means success,
 * so a failing step has to fill it. Status follows backups and not restores.
 */
#include "maintenance/model/Backup.h"

#include "backup/BackupFiles.h"
#include "backup/BackupRestore.h"
#include "backup/VtbWriter.h"
#include "core/FormatSettings.h"
#include "core/Globals.h"
#include "core/InstallPaths.h"
#include "core/Log.h"
#include "core/MessageService.h"
#include "core/WaitCursor.h"
#include "maintenance/model/InfoBakUpd.h"
#include "platform/Clock.h"
#include "platform/OrderedWorkers.h"
#include "settings/Opzioni.h"
#include "settings/XmlIni.h"
#include "students/Allievi.h"
#include "students/StudentsListLock.h"
#include "toolbox/TrkTools.h"

#include <QFileInfo>

// Starts as bsNull, which is not bsFatto, so AutoBackup reads the settings again unless the
// options window is shown.
TrkBackup rkBackup(bsNull);

namespace {

QString trueFalse(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

void TrkBackup::setProgressRange(int maximum) {
    if (hooks.progressRange)
        hooks.progressRange(maximum);
}

void TrkBackup::setProgress(int position) {
    if (hooks.progressPosition)
        hooks.progressPosition(position);
}

// The option decides whether anyone is asked: with a value other than "Abilitato" the backup goes
// ahead at once, and at most a balloon tells of it. When the question is put, mrOk is the one
// answer that counts as consent.
bool TrkBackup::confirmed(const QString& NomeFile) {
    if (Opzioni.Param_EBakUpd.GetParameter(QStringLiteral("PConfermaBackup")) == QLatin1String("Abilitato"))
        return messages().DialogQuery(hooks.messageSender, pmaLeft,
                                      {QStringLiteral("Backup completo Vantorigo"),
                                       QStringLiteral("Si desidera creare un backup completo degli archivi?"),
                                       QString::fromUtf8("Premendo \"Si\" verrà avviata la procedura."),
                                       QStringLiteral("[UrkUtils/EseguiFullBackup()]\nNomeFile: ") + NomeFile}) ==
               MessageService::mrOk;
    if (hooks.registerPageShown && hooks.registerPageShown() && hooks.showBalloon)
        hooks.showBalloon(QStringLiteral("Backup completo Vantorigo"),
                          QStringLiteral("Esecuzione backup in corso... "));
    return true;
}

// A restore replaces everything every student did since the backup was made: Return, pressed by
// habit, answers "No".
bool TrkBackup::restoreConfirmed(const QString& NomeFile, const BackupSummary& summary) {
    return messages().DialogQuery(
               hooks.messageSender, pmaLeft,
               {QStringLiteral("Ripristino backup Vantorigo"),
                QString::fromUtf8("Il backup \"%1\" del %2 contiene gli archivi di %3 allievi.")
                    .arg(QFileInfo(NomeFile).fileName(), TestoDataBakUpd(summary.made))
                    .arg(summary.students),
                QString::fromUtf8("Tutti i dati degli allievi salvati dopo quel momento (risposte, schede d'esame, "
                                  "allievi nuovi o modificati) saranno sostituiti da quelli del backup e andranno "
                                  "persi."),
                QString::fromUtf8("Premendo \"Si\" verrà avviato il ripristino."),
                QStringLiteral("[UrkUtils/RipristinoFullBakup()]\nNomeFile: ") + NomeFile},
               MessageService::mrCancel) == MessageService::mrOk;
}

bool TrkBackup::EseguiFullBackup(const QString& NomeFile) {
    const QString metodo = QStringLiteral("UrkUtils/TrkBackup.EseguiFullBackup()");
    WriteLog({}, 5, metodo + QStringLiteral(" > Begin full backup..."));
    setProgress(0);
    // A declined question leaves this value behind. As it is not bsFatto, a later AutoBackup may
    // read the settings again.
    Status = bsDafare;
    if (!confirmed(NomeFile))
        return false;

    Status = bsInCorso;
    int allievi = 0;
    QString errore;
    {
        // The enclosing block takes the wait cursor away before the message boxes further down
        // open.
        WaitCursor wait;
        const BackupFileList list = listBackupFiles(installPaths().PathStu, installPaths().PathAll);
        allievi = list.students;
        // Links and other names planted among the data never reach a backup; each is named.
        for (const QString& skipped : list.skipped)
            WriteLog({}, 3, metodo + QStringLiteral(" > Escluso dal backup: ") + skipped);
        // Reported (and shown) by the students list itself when it is missing.
        if (rkAllievi.GetFileArchivioStu(false).isEmpty() || !list.hasStudentsList) {
            // Nothing is written in this case, because the writer exists in the other branch
            // alone.
            errore = QStringLiteral("l'archivio degli allievi non esiste");
        } else {
            // A file the system never wrote (the history of a student made on a stick, the list's
            // copies of an installation that never saved them) is no reason to lose the backup.
            // The copies are rarely made at all: their absence is only noted.
            for (const QString& path : list.missingCopies)
                WriteLog({}, 5, metodo + QStringLiteral(" > Copia dell'elenco allievi non presente: ") + path);
            // These are logged at level 3 and the absent copies above at level 5; neither fills
            // errore, so neither makes the backup fail.
            for (const QString& path : list.missing)
                WriteLog({}, 3, metodo + QStringLiteral(" > File non presente, escluso dal backup: ") + path);
            // The maximum is the index of the last file: 40 files give a bar from 0 to 39.
            setProgressRange(int(list.files.size()) - 1);
            // A workers value of 0 or less selects the default count.
            VtbWriter writer(workers > 0 ? workers : OrderedWorkers::defaultCount());
            writer.progress = [this](int done, int) { setProgress(done); };
            if (!writer.write(NomeFile, list.files))
                errore = writer.errorString();
        }
    }

    bool result = errore.isEmpty();
    // Set before the date is stored: if storing fails, Status stays bsFatto while the method
    // returns false, since the file itself has been written.
    Status = result ? bsFatto : bsErrore;
    if (!result) {
        WriteLog(
            {}, 2,
            metodo +
                QStringLiteral(" - File: %1 - Num.allievi: %2 - Eccezione: %3").arg(NomeFile).arg(allievi).arg(errore));
        messages().vTShowMessage(hooks.messageSender,
                                 {QString::fromUtf8("Attenzione, è avvenuto un errore durante l'operazione di backup,"),
                                  QStringLiteral("verificare le eventuali cause quanto prima."),
                                  metodo + QStringLiteral(" - ") + errore});
    } else {
        // The date is stored after a successful write alone, so a failed backup does not put off
        // the next automatic one.
        result = SaveLastBackupDateTime();
    }
    WriteLog({}, 5,
             metodo + QStringLiteral(" > End full backup = %1 - File: %2 - Num.allievi: %3")
                          .arg(trueFalse(result), NomeFile)
                          .arg(allievi));
    if (result)
        PlayBeep(4);
    setProgress(0);
    return result;
}

// Returns false for a missing file, a declined question and a failure alike. The first is silent,
// the second is only logged, and the third is logged and shown.
bool TrkBackup::RipristinoFullBakup(const QString& NomeFile) {
    if (!QFileInfo::exists(NomeFile))
        return false;
    const QString metodo = QStringLiteral("UrkUtils/TrkBackup.RipristinoFullBakup()");
    WriteLog({}, 5, metodo + QStringLiteral(" > Begin ripristino backup..."));
    setProgress(0);
    BackupRestore restore(workers > 0 ? workers : OrderedWorkers::defaultCount());
    QString errore;
    bool checked = false;
    {
        WaitCursor wait;
        // The check runs before anyone is asked, and in a block of its own so that the wait cursor
        // is gone when the question appears.
        checked = restore.check(NomeFile);
    }
    // Uses the entries held by restore, so it has to follow the check. It is built even after a
    // failed check, but its figures are shown only when the check succeeded.
    const BackupSummary summary = summarizeBackup(NomeFile, restore.entries());
    if (checked && !restoreConfirmed(NomeFile, summary)) {
        WriteLog({}, 5, metodo + QStringLiteral(" > Ripristino annullato dall'utente - File: ") + NomeFile);
        return false;
    }
    {
        WaitCursor wait;
        if (checked) {
            setProgressRange(int(restore.entries().size()) - 1);
            restore.progress = [this](int done, int) { setProgress(done); };
            // Declared in this block so that it lives through the whole restore and is gone before
            // the messages. If it cannot be acquired, the restore is not attempted.
            StudentsListLock lock(installPaths().PathStu);
            if (!lock.acquire())
                errore = lock.errorString();
            else if (!restore.restore(installPaths().PathStu, installPaths().PathAll))
                errore = restore.errorString();
        } else {
            // A failed check skips both the question and the restore, and joins the error report
            // that a failed restore uses.
            errore = restore.errorString();
        }
    }
    const bool result = errore.isEmpty();
    // Counts the entries of the backup, not the files put back, so the number in an error report
    // says nothing of how far the restore got.
    const int files = int(restore.entries().size());
    if (!result) {
        WriteLog(
            {}, 2,
            metodo +
                QStringLiteral(" - File: %1 - Num.files: %2 - Eccezione: %3").arg(NomeFile).arg(files).arg(errore));
        messages().vTShowMessage(
            hooks.messageSender,
            {QString::fromUtf8("Attenzione, è avvenuto un errore durante l'operazione di ripristino backup,"),
             QString::fromUtf8("è possibile che gli archivi siano corrotti o incompleti."),
             metodo + QStringLiteral(" - ") + errore});
    }
    WriteLog({}, 5,
             metodo + QStringLiteral(" > End ripristino backup = %1 - File: %2 - Num.files: %3")
                          .arg(trueFalse(result), NomeFile)
                          .arg(files));
    if (result) {
        PlayBeep(4);
        messages().vTShowMessage(
            hooks.messageSender,
            {QString::fromUtf8(
                 "Ripristino completato: gli archivi di %1 allievi (%2 file) sono quelli del backup del %3.")
                 .arg(summary.students)
                 .arg(files)
                 .arg(TestoDataBakUpd(summary.made)),
             metodo + QStringLiteral(" - File: ") + NomeFile});
    }
    return result;
}

// Turns a settings error into a plain false after reporting it. EseguiFullBackup passes that on
// although its file exists, and AutoBackup then does not record a first success.
bool TrkBackup::SaveLastBackupDateTime() {
    // One reading of the clock serves both the stored date and the error text, so the two agree.
    const QDateTime adesso = platform::clock().now();
    try {
        Opzioni.WriteDataLastBackup(adesso);
    } catch (const TXmlIniError& e) {
        const QString data = FormatDateTime(QStringLiteral("dd/mm/yy hh:nn:ss"), adesso, FormatSettingsIta);
        const QString metodo = QStringLiteral("UrkUtils/TrkBackup.SaveLastBackupDateTime() - Data: ") + data;
        WriteLog({}, 2, metodo + QStringLiteral(" - Eccezione: ") + e.message());
        messages().vTShowMessage(hooks.messageSender,
                                 {QStringLiteral("Errore durante il salvataggio della data del'ultimo backup."),
                                  metodo + QStringLiteral(" - ") + e.message()});
        return false;
    }
    WriteLog({}, 5, QStringLiteral("UrkUtils/TrkBackup.SaveLastBackupDateTime() > Save backup dateTime = True"));
    return true;
}

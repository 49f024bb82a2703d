/*
 * Decides when an automatic backup is due, picks its name in a numbered cycle and runs it.
 * AutoBackup passes its gates in order: no other operation running, settings reread where allowed,
 * login window visible, backup due. It then takes a name from nomeAutoBackup and hands it to
 * EseguiFullBackup. Free names are used first; once all exist, the name after the most recently
 * written file is taken again. AppOperation marks the program busy during the backup.
 */
#include "maintenance/model/Backup.h"

#include "core/FormatSettings.h"
#include "core/Globals.h"
#include "core/InstallPaths.h"
#include "core/Log.h"
#include "core/MessageService.h"
#include "platform/Clock.h"
#include "settings/Opzioni.h"

#include <QDir>
#include <QFileInfo>

#include <exception>

namespace {

// Falls back when the option is empty or not a whole number. A number is returned without a range
// check, so a 0 reaches the caller as it is.
int numericOption(const QString& name, int notANumber) {
    bool ok = false;
    const int value = Opzioni.Param_EBakUpd.GetParameter(name).trimmed().toInt(&ok);
    return ok ? value : notANumber;
}

bool optionsWindowShown() {
    return Opzioni.hooks.windowShown && Opzioni.hooks.windowShown();
}

} // namespace

// With N = 5, "03-Vantorigo.vtb" becomes "04-Vantorigo.vtb" and "05-" wraps to "00-"; a name
// without a number and dash in front gets "00-" added. The folder is split off first, so digits in
// the path play no part. The extension is taken to be the last four characters.
QString TrkBackup::ProssimoNomeBackup(const QString& Nome, int N) {
    const qsizetype slash = Nome.lastIndexOf(QLatin1Char('/'));
    const QString folder = Nome.left(slash + 1);
    const QString file = Nome.mid(slash + 1);
    const QString ext = file.right(4);
    QString stem = file.left(file.size() - ext.size());
    bool isNumber = false;
    int nn = stem.left(2).toInt(&isNumber);
    if (!isNumber)
        nn = 0;
    // The length test has to come before stem[2], which would read past the end of a shorter name.
    if (nn < 0 || nn > N || stem.size() < 3 || stem[2] != QLatin1Char('-')) {
        stem.prepend(QStringLiteral("00-"));
    } else {
        nn = nn + 1 > N ? 0 : nn + 1;
        stem.replace(0, 2, QStringLiteral("%1").arg(nn, 2, 10, QLatin1Char('0')));
    }
    return folder + stem + ext;
}

QString TrkBackup::FindLastFileBak(const QString& Directory, const QString& LabelBak) {
    const QDir dir(Directory);
    QString latest;
    QDateTime latestTime;
    for (const QFileInfo& info :
         dir.entryInfoList({QStringLiteral("\?\?-") + LabelBak + QStringLiteral("*.vtb")}, QDir::Files, QDir::Name)) {
        // Written, not read: any look into the folder (a file dialog, a copy of the backups) gives
        // every file the same access time, and the cycle would then go on from the wrong one.
        const QDateTime written = info.lastModified();
        // Entries come in name order and the comparison is strict, so of two files with the same
        // time the first by name stays.
        if (written.isValid() && (latest.isEmpty() || written > latestTime)) {
            latest = info.filePath();
            latestTime = written;
        }
    }
    return latest;
}

QString TrkBackup::NomeBackupManuale(const QDateTime& When) {
    return QStringLiteral("Vantorigo backup ") +
           FormatDateTime(QStringLiteral("dd-mm-yy [hh,nn]"), When, FormatSettingsIta) + QStringLiteral(".vtb");
}

bool TrkBackup::BackupDovuto(bool Abilitato, bool PrimoBackupOk, int OreImpostate, const QDateTime& UltimoBackup,
                             const QDateTime& Adesso) {
    // Until a first success in this run an enabled backup is due whatever the hours say. The
    // interval below applies whether or not Abilitato is set.
    if (Abilitato && !PrimoBackupOk)
        return true;
    const qint64 ore = qAbs(UltimoBackup.secsTo(Adesso)) / 3600;
    // Whole hours count: with 12 set and a last backup at 08:00, 19:59 gives 11 and 20:00 gives
    // 12. The last condition matters when the saved date lies in the future, where qAbs alone
    // could report enough hours.
    return OreImpostate >= 1 && ore >= OreImpostate && Adesso >= UltimoBackup.addSecs(3600);
}

// The first free name of the cycle; when all are taken, the one after the backup used last.
QString TrkBackup::nomeAutoBackup() const {
    const int n = numericOption(QStringLiteral("PNumeroBackup"), 5);
    const QString primo = ProssimoNomeBackup(
        installPaths().PathBak + QStringLiteral("00-") + autoBackupLabel() + QStringLiteral(".vtb"), n);
    QString nome = primo;
    // primo has already been advanced once, so with n = 5 the names are tried from 01 to 05 and
    // then 00.
    for (int i = 0; i <= n; ++i) {
        if (!QFileInfo::exists(nome))
            return nome;
        nome = ProssimoNomeBackup(nome, n);
    }
    const QString ultimo = FindLastFileBak(installPaths().PathBak, autoBackupLabel());
    return ultimo.isEmpty() ? primo : ProssimoNomeBackup(ultimo, n);
}

bool TrkBackup::AutoBackup() {
    const QString metodo = QStringLiteral("UrkUtils/TrkBackup.AutoBackup()");
    WriteLog({}, 5, metodo + QStringLiteral(" > Begin AutoBackup..."));
    if (hooks.operazioniAttive ? hooks.operazioniAttive() : AppOperation != opNone)
        return false;
    // Reading the settings again while the options window shows would throw away the changes the
    // teacher has made there and not yet confirmed.
    if (Status != bsFatto && !optionsWindowShown())
        Opzioni.RW_Opzioni(ofmRead, QStringLiteral("TrkBackup.AutoBackup"));

    const QDateTime adesso = platform::clock().now();
    const QDateTime ultimo = Opzioni.DataLastBackup;
    const qint64 ore = qAbs(ultimo.secsTo(adesso)) / 3600;
    const int oreImpostate = numericOption(QStringLiteral("POreTraAutoBak"), 12);
    WriteLog({}, 5,
             metodo + QStringLiteral(" > ...AutoBackup... PathBak: %1 - Sono passate %2 ore dall'ultimo backup: %3 - "
                                     "Ore impostate: %4")
                          .arg(installPaths().PathBak)
                          .arg(ore)
                          .arg(FormatDateTime(QStringLiteral("dd/mm/yy - hh:nn:ss"), ultimo, FormatSettingsIta))
                          .arg(oreImpostate));

    const TAppOperation prima = AppOperation;
    const bool abilitato =
        Opzioni.Param_EBakUpd.GetParameter(QStringLiteral("PEnableAutoBackup")) == QLatin1String("Abilitato");
    // With no hook set the login window counts as visible, so the backup is not held back.
    const bool loginVisibile = !hooks.loginWindowVisible || hooks.loginWindowVisible();
    if (!loginVisibile || !BackupDovuto(abilitato, PrimoBackupOk, oreImpostate, ultimo, adesso)) {
        AppOperation = prima;
        return false;
    }

    AppOperation = opBackup;
    QString nome;
    bool result = false;
    try {
        QDir().mkpath(installPaths().PathBak);
        nome = nomeAutoBackup();
        // A backup that succeeds has already saved its date.
        result = EseguiFullBackup(nome);
        WriteLog({}, 5,
                 metodo + QStringLiteral(" > End AutoBackup = ") +
                     (result ? QStringLiteral("True") : QStringLiteral("False")));
        // A false result, be it a failure, a declined question or an unsaved date, does not set
        // PrimoBackupOk. With the option enabled and no earlier success, the next call therefore
        // finds a backup due again.
        if (result) {
            PrimoBackupOk = true;
            if (hooks.refreshInfo)
                hooks.refreshInfo();
        }
    } catch (const std::exception& e) {
        // Failures that EseguiFullBackup detects itself come back as false after its own message;
        // this branch reports those that arrive as exceptions.
        const QString messaggio = QString::fromLocal8Bit(e.what());
        WriteLog({}, 2, metodo + QStringLiteral(" - File AutoBackup: %1 - Eccezione: %2").arg(nome, messaggio));
        messages().vTShowMessage(
            hooks.messageSender,
            {QString::fromUtf8("Attenzione, è avvenuto un errore durante l'operazione di auto-backup,"),
             QStringLiteral("verificare le eventuali cause quanto prima."),
             metodo + QStringLiteral(" - ") + messaggio});
        result = false;
    }
    AppOperation = opNone;
    return result;
}

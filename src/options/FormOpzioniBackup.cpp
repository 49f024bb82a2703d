// The backup panel of the options window's page 3 (a backup or a restore made by hand) and the
// dates of both panels.

#include "core/Globals.h"
#include "core/InstallPaths.h"
#include "core/Log.h"
#include "core/MessageService.h"
#include "maintenance/model/Backup.h"
#include "maintenance/model/InfoBakUpd.h"
#include "maintenance/model/Update.h"
#include "options/FormOpzioni.h"
#include "platform/Clock.h"
#include "settings/Opzioni.h"
#include "toolbox/TrkTools.h"
#include "widgets/FileDialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

// Shows the dates of the last backup and update, and runs a full backup or a restore on a file the
// user picks. Both click handlers return at once when OperazioniAttive(opNone) is true; otherwise
// they hold AppOperation at opBackup while the dialog and the work run, then set it back to
// opNone. A successful backup calls AggiornaInfoBakUpd, which reads the dates again from Opzioni,
// while a restore ends with a reload of the students list.
void TFormOpzioni::AggiornaInfoBakUpd() {
    PBarBackup->setValue(0);
    lbBackup->setText(QStringLiteral("Ultimo backup: ") + TestoDataBakUpd(Opzioni.DataLastBackup));
    PBarUpdate->setValue(0);
    const bool connesso = rkTools.IsConnectedToInternet();
    BtTestUpgrades->setEnabled(connesso);
    // Being offline comes before the date. Online, the label is rewritten only while StatusDownld
    // is sdDafare, so in other download states the text already there stays.
    if (!connesso)
        LbInternet->setText(QStringLiteral("Connessione a internet non disponibile"));
    else if (rkUpdate.StatusDownld == sdDafare)
        LbInternet->setText(QStringLiteral("Ultimo download: ") + TestoDataBakUpd(Opzioni.DataLastUpdate));
}

void TFormOpzioni::BtMakeBackupClick() {
    if (Situazione.OperazioniAttive(opNone))
        return;
    AppOperation = opBackup;
    // The folder has to exist before the dialog opens in it; mkpath changes nothing when it is
    // already there.
    QDir().mkpath(installPaths().PathBak);
    FileDialogRequest richiesta;
    richiesta.save = true;
    richiesta.title = QStringLiteral("Digitare il nome del backup da creare...");
    richiesta.folder = installPaths().PathBak;
    richiesta.proposedName = TrkBackup::NomeBackupManuale(platform::clock().now());
    richiesta.defaultSuffix = QStringLiteral("vtb");
    richiesta.filter = QStringLiteral("Backup (*.vtb)");
    const QString nome = chooseFile(this, richiesta);
    if (!nome.isEmpty()) {
        if (rkBackup.EseguiFullBackup(nome)) {
            AggiornaInfoBakUpd();
        } else {
            WriteLog({}, 2,
                     QStringLiteral("TFormOpzioni.BtMakeBackupClick() > Errore, creazione full backup fallita! - "
                                    "Nomefile: ") +
                         nome);
            messages().vTShowMessage(this, {QStringLiteral("È avvenuto un errore durante la creazione del backup."),
                                            QStringLiteral("TFormOpzioni.BtMakeBackupClick() - Nomefile: ") + nome});
        }
    }
    // Reached after success, failure and a cancelled dialog alike, so the bar and AppOperation are
    // reset on each of these paths.
    PBarBackup->setValue(0);
    AppOperation = opNone;
}

void TFormOpzioni::BtRestoreBackupClick() {
    if (Situazione.OperazioniAttive(opNone))
        return;
    AppOperation = opBackup;
    FileDialogRequest richiesta;
    richiesta.title = QStringLiteral("Selezionare il backup da ripristinare...");
    richiesta.folder = installPaths().PathBak;
    richiesta.proposedName = QFileInfo(TrkBackup::FindLastFileBak(installPaths().PathBak, QString())).fileName();
    richiesta.defaultSuffix = QStringLiteral("vtb");
    richiesta.filter = QStringLiteral("Backup (*.vtb)");
    const QString nome = chooseFile(this, richiesta);
    if (!nome.isEmpty())
        rkBackup.RipristinoFullBakup(nome);
    PBarBackup->setValue(0);
    AppOperation = opNone;
    // Runs after a cancelled dialog too, and only once AppOperation is back at opNone.
    ReloadSituazione(-1);
}

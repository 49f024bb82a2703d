// The update checks of the options window: by hand ("Test aggiornamenti") and at idle time.

#include "maintenance/model/Update.h"

#include "core/FormatSettings.h"
#include "core/Globals.h"
#include "core/Log.h"
#include "core/MessageService.h"
#include "maintenance/model/UpdatePage.h"
#include "platform/Clock.h"
#include "settings/Opzioni.h"
#include "settings/XmlIni.h"
#include "toolbox/TrkTools.h"

#include <QFileInfo>

namespace {

// Decides when a check runs and who carries on after it. TestUpgrades checks at once: depending on
// PConfermaUpdate, InternetUpdates does the whole job while the teacher waits, or it only tells
// whether a download is needed and that runs in the background. AutoUpgrades, the idle check,
// first weighs the settings, the login window and the time of the last check, then goes through
// TestUpgrades as well. Both depend on StatusDownld, which the downloads update.
const QString kTitoloBalloon = QStringLiteral("Aggiornamento Vantorigo da internet");
const QPoint kPosizioneBalloon(120, 300);

// The setting is compared as its full Italian text; any other value selects the background
// download.
bool primaDelDownload() {
    return Opzioni.Param_EBakUpd.GetParameter(QStringLiteral("PConfermaUpdate")) ==
           QLatin1String("Prima del download e del setup");
}

// Text that is not a whole number counts as 0: " 24 " gives 24, "24 ore" gives 0.
int oreTraVerifiche() {
    bool ok = false;
    const int ore = Opzioni.Param_EBakUpd.GetParameter(QStringLiteral("POreTraAutoUpd")).trimmed().toInt(&ok);
    return ok ? ore : 0;
}

} // namespace

bool TrkUpdate::TestUpgrades() {
    // A download in the background is an operation too: a second check would start another.
    if ((hooks.operazioniAttive && hooks.operazioniAttive()) || StatusDownld == sdInCorso)
        return false;
    AppOperation = opUpdate;
    StatusDownld = sdDafare;
    // Cleared so that the file of an earlier check cannot pass the tests below when this one finds
    // nothing.
    FileDaScaricare.clear();
    FileScaricato.clear();
    if (primaDelDownload()) {
        InternetUpdates(false);
    } else {
        const bool daScaricare = InternetUpdates(true);
        if (daScaricare && !FileDaScaricare.isEmpty() && !FileScaricato.isEmpty()) {
            const QString F = QFileInfo(FileScaricato).fileName();
            etichetta(QStringLiteral("Download dell'aggiornamento ") + F + QStringLiteral(" in corso... "));
            if (hooks.balloon)
                hooks.balloon(kPosizioneBalloon, kTitoloBalloon,
                              QString::fromUtf8("È in corso il download del file ") + F +
                                  QStringLiteral(" a operazione ") +
                                  QString::fromUtf8("effettuata verrà nofificata la possibilità di installarlo."),
                              3000);
            // Set before the start, because without a network backend AvviaDownloadInBackground
            // ends at once through FileDownloaded, and the final state written there must not be
            // overwritten.
            StatusDownld = sdInCorso;
            AppOperation = opNone;
            AvviaDownloadInBackground();
            // False because nothing has been installed or dated yet; FileDownloaded saves the date
            // and sets PrimoUpdateOk when the download ends well.
            return false;
        }
        // The teacher chose to keep the installer already present, so it takes the same road as a
        // finished background download.
        if (StatusDownld == sdScaricato && QFileInfo(FileScaricato).isFile()) {
            etichetta(QStringLiteral("Aggiornamento scaricato e pronto da installare."));
            FileDownloaded(sdScaricato);
        }
    }
    // The date is written only if an installer is in place; a failed write makes the result False
    // too.
    const bool risultato = QFileInfo(FileScaricato).isFile() && SaveLastUpdateDateTime();
    AppOperation = opNone;
    if (hooks.refreshInfo)
        hooks.refreshInfo();
    return risultato;
}

bool TrkUpdate::AutoUpgrades() {
    if (hooks.operazioniAttive && hooks.operazioniAttive() && rkTools.IsConnectedToInternet())
        return false;
    // Reading the settings again while the options window shows would throw away the changes the
    // teacher has made there and not yet confirmed.
    if (StatusDownld == sdDafare && !(hooks.windowShown && hooks.windowShown()))
        Opzioni.RW_Opzioni(ofmRead, QStringLiteral("TFormOpzioni.AutoUpgrades"));
    // Put back if no check is due, so that an idle call leaves the current operation as it found
    // it.
    const TAppOperation prima = AppOperation;
    const bool abilitato =
        Opzioni.Param_EBakUpd.GetParameter(QStringLiteral("PEnableAutoUpdate")) == QLatin1String("Abilitato");
    const bool loginVisibile = !hooks.loginWindowVisible || hooks.loginWindowVisible();
    const bool inAttesa = StatusDownld == sdStop || StatusDownld == sdRimandato;
    // A check that found no way to the site counts as this period's check: once per run when the
    // hours are 0, and again only when the hours have passed since it.
    const bool irraggiungibile = m_sitoIrraggiungibile.isValid();
    if (!loginVisibile || !AggiornamentoDovuto(abilitato, PrimoUpdateOk || irraggiungibile, oreTraVerifiche(), inAttesa,
                                               irraggiungibile ? m_sitoIrraggiungibile : Opzioni.DataLastUpdate,
                                               platform::clock().now())) {
        AppOperation = prima;
        return false;
    }
    AppOperation = opNone;
    if (hooks.balloon)
        hooks.balloon(kPosizioneBalloon, kTitoloBalloon,
                      (primaDelDownload() ? QStringLiteral("Controllo aggiornamenti da internet in corso...")
                                          : QStringLiteral("Controllo aggiornamenti da internet in background...")) +
                          QLatin1Char(' '),
                      3000);
    // Makes InternetUpdates log an unreachable site instead of opening a box. It is lowered right
    // after the call, otherwise a check by hand would stay silent as well.
    m_controlloAutomatico = true;
    const bool risultato = TestUpgrades();
    m_controlloAutomatico = false;
    if (risultato)
        PrimoUpdateOk = true;
    return risultato;
}

// Only TXmlIniError is handled, with a log line and a message; any other exception reaches the
// caller.
bool TrkUpdate::SaveLastUpdateDateTime() {
    const QDateTime adesso = platform::clock().now();
    try {
        Opzioni.WriteDataLastUpdate(adesso);
    } catch (const TXmlIniError& e) {
        const QString data = FormatDateTime(QStringLiteral("dd/mm/yy hh:nn:ss"), adesso, FormatSettingsIta);
        const QString messaggio = QString::fromUtf8(e.what());
        WriteLog({}, 2,
                 QStringLiteral("TFormOpzioni.SaveLastUpdateDateTime > Errore di scrittura ultimo aggiornamento in "
                                "configurazione. - Data: ") +
                     data + QStringLiteral(" - Eccezione: ") + messaggio);
        messages().vTShowMessage(
            hooks.messageSender,
            {QString::fromUtf8("È avvenuto un errore durante la scrittura dell'ultimo aggiornamento "
                               "nella configurazione."),
             QStringLiteral("TFormOpzioni.SaveLastUpdateDateTime - Data: ") + data + QStringLiteral(" - ") +
                 messaggio});
        return false;
    }
    return true;
}

// Releases an update that was stopped or postponed, so the idle check no longer sees it as
// waiting. Other states stay as they are, a running download among them.
void TrkUpdate::LbInternetDblClick() {
    if (StatusDownld == sdStop || StatusDownld == sdRimandato) {
        StatusDownld = sdDafare;
        PlayBeep(4);
    }
}

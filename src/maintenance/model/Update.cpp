// The update page, the question and the installation of a newer program.

#include "maintenance/model/Update.h"

#include "core/Globals.h"
#include "core/InstallPaths.h"
#include "core/Log.h"
#include "core/MessageService.h"
#include "maintenance/model/UpdatePage.h"
#include "maintenance/model/UpdateSite.h"
#include "platform/Clock.h"
#include "platform/InstallerCopies.h"
#include "platform/InstallerPackage.h"
#include "platform/NetworkBackend.h"
#include "platform/SafeMode.h"
#include "toolbox/TrkTools.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

// Takes one update check from reading the maker's page to starting the installer. InternetUpdates
// picks the page's entry for the running build, then uses the installer already in the backup
// folder or downloads it. The signature is verified before the teacher is asked about an
// installer, and again on a private copy, which is what starts. StatusDownld carries the outcome
// to the idle check and to the background download, which shares CopiaVerificata and Installa.
TrkUpdate rkUpdate(sdDafare);

namespace {

const QString kTitolo = QStringLiteral("Aggiornamenti Vantorigo da internet");
const QString kMetodo = QStringLiteral("[UrkUtils/InternetUpdates()]");

QString virgolette(const QString& s) {
    return QLatin1Char('"') + s + QLatin1Char('"');
}

} // namespace

TrkUpdate::TrkUpdate(TStatusDownld St) : StatusDownld(St) {}

// Defined here because the header only forward-declares platform::DownloadJob, and unique_ptr
// needs the complete type to delete it.
TrkUpdate::~TrkUpdate() = default;

void TrkUpdate::etichetta(const QString& text) const {
    if (hooks.label)
        hooks.label(text);
}

// True for mrOk alone. Any other answer is a no, which means a new download for an installer
// already present and a postponement before the installation.
bool TrkUpdate::chiedi(const QStringList& righe) const {
    return messages().DialogQuery(hooks.messageSender, pmaLeft, righe) == MessageService::mrOk;
}

QString TrkUpdate::BuildProgramma() {
    quint16 v1 = 0, v2 = 0, v3 = 0, v4 = 0;
    return rkTools.GetBuildInfoV(QCoreApplication::applicationFilePath(), v1, v2, v3, v4);
}

bool TrkUpdate::FirmaValida(const QString& file, QString& motivo) {
    const QFileInfo info(file);
    // isFile() follows a link to its target, so links need their own test; the signature below is
    // held to the same rule.
    if (info.isSymLink() || !info.isFile()) {
        motivo = QStringLiteral("non è un file: ") + file;
        return false;
    }
    const QFileInfo firma(file + QStringLiteral(".sig"));
    if (firma.isSymLink() || !firma.isFile()) {
        motivo = QStringLiteral("firma mancante: ") + firma.filePath();
        return false;
    }
    platform::NetworkBackend* backend = updatesite::rete(motivo);
    return backend && backend->verifySignature(file, firma.filePath(), updatesite::chiavePubblica(), motivo);
}

// Copies first and checks the copy, so a later change to `installer` has no effect. The caller
// owns a non-empty result and must pass it to Installa or to removeInstallerCopy; after a failure
// nothing is left to remove.
QString TrkUpdate::CopiaVerificata(const QString& installer, QString& motivo) {
    const QString copia = platform::copyInstallerPrivately(installer, kLargestInstaller, &motivo);
    if (copia.isEmpty())
        return {};
    // The signature vouches for the bytes; the package's own control data for the build they are.
    if (!FirmaValida(copia, motivo) ||
        !platform::installerIsBuild(copia, platform::installerBuild(QFileInfo(copia).fileName()), &motivo)) {
        platform::removeInstallerCopy(copia);
        return {};
    }
    return copia;
}

void TrkUpdate::Installa(const QString& copia) {
    rkTools.EsciEdInstalla(copia);
    if (!platform::isRealMode())
        platform::removeInstallerCopy(copia);
}

// Both outputs are cleared first, so after a failure `s` is empty and holds nothing from an
// earlier page.
bool TrkUpdate::DownloadURL_NoCache(const QString& aUrl, QString& s, QString& errore) {
    s.clear();
    errore.clear();
    // Whoever could change the page on its way could offer any build: like the installer, it
    // comes only over a checked connection.
    if (QUrl(aUrl).scheme() != QLatin1String("https")) {
        errore = QStringLiteral("Indirizzo rifiutato: la pagina degli aggiornamenti si legge solo in https");
        return false;
    }
    platform::NetworkBackend* backend = updatesite::rete(errore);
    QByteArray body;
    if (!backend || !backend->fetchPage(aUrl, kPageTimeoutMs, kPaginaMassima, body, errore))
        return false;
    // Latin-1 turns each byte into one character and cannot fail, so a body of 200 bytes gives 200
    // characters and the caller's comparison with kPaginaMinima counts bytes.
    s = QString::fromLatin1(body);
    return true;
}

// The installer and its signature in the backup folder, checked before anything is offered.
bool TrkUpdate::installerVerificato(QString& motivo) const {
    return FirmaValida(FileScaricato, motivo);
}

// An installer that is not what the maker signed is never offered: it is removed with its
// signature so that the next check fetches it again, and the teacher is told.
void TrkUpdate::fileCorrotto(const QString& motivo, const QString& tecnica) {
    StatusDownld = sdErrore;
    // Recorded before the removal below, because the message reports whether the file was there.
    const bool esisteva = QFileInfo::exists(FileScaricato);
    // A folder with the installer's name is left alone. For a link, remove() deletes the link and
    // not its target.
    if (!QFileInfo(FileScaricato).isDir()) {
        QFile::remove(FileScaricato);
        QFile::remove(FileScaricato + QStringLiteral(".sig"));
    }
    etichetta(QStringLiteral("File non accessibile oppure corrotto."));
    WriteLog({}, 2,
             QStringLiteral("UrkUtils/InternetUpdates() > File non accessibile oppure corrotto. - FileScaricato: ") +
                 FileScaricato + QStringLiteral(" - ") + motivo);
    messages().vTShowMessage(hooks.messageSender,
                             {kTitolo, QStringLiteral("Aggiornamento ") + FileScaricato,
                              QStringLiteral("File non accessibile oppure corrotto."),
                              kMetodo + QStringLiteral("\nFile download: ") +
                                  (esisteva ? QStringLiteral("True") : QStringLiteral("False")) + QStringLiteral(" (") +
                                  FileScaricato + QStringLiteral(")\n") + tecnica});
}

bool TrkUpdate::InternetUpdates(bool SoloCheck) {
    // DownloadFile handles events while it waits, so a second check can arrive in the middle of a
    // download; it would replace m_job under the first one.
    if (StatusDownld == sdInCorso)
        return false;
    StatusDownld = sdDafare;
    etichetta(QStringLiteral("Connessione in corso..."));
    QString pagina;
    QString mancata; // why the page could not be read: address and reason, for the one log line
    bool paginaLetta = false;
    if (rkTools.IsConnectedToInternet()) {
        etichetta(QStringLiteral("Verifica presenza aggiornamenti in corso..."));
        const QString indirizzo = updatesite::paginaAggiornamenti();
        QString errore;
        if (!DownloadURL_NoCache(indirizzo, pagina, errore))
            mancata = indirizzo + QStringLiteral(" - ") + errore;
        // A page that arrived but is shorter than kPaginaMinima counts as unread too. `mancata` is
        // then empty, so the log has no reason to add.
        paginaLetta = mancata.isEmpty() && pagina.size() >= kPaginaMinima;
        if (!paginaLetta)
            etichetta(QStringLiteral("File remoto ") + virgolette(QStringLiteral("SoftwareUpd")) +
                      QStringLiteral(" non accessibile."));
    } else {
        etichetta(QStringLiteral("Connessione a internet non disponibile."));
    }
    if (!paginaLetta && m_controlloAutomatico) {
        // A server with no way out would otherwise meet this box at every idle check: the idle
        // check notes it in one log line, with the reason, and waits for its next period.
        m_sitoIrraggiungibile = platform::clock().now();
        WriteLog({}, 2,
                 QString::fromUtf8("TFormOpzioni.AutoUpgrades > Connessione a Internet non disponibile oppure il "
                                   "server non è raggiungibile: nuovo controllo al prossimo periodo.") +
                     (mancata.isEmpty() ? QString() : QStringLiteral(" - ") + mancata));
        StatusDownld = sdErrore;
        return false;
    }
    if (!paginaLetta) {
        if (!mancata.isEmpty())
            WriteLog({}, 2, QStringLiteral("UrkUtils/DownloadURL_NoCache() > ") + mancata);
        messages().DialogQuery(hooks.messageSender, pmaOk,
                               {kTitolo,
                                QString::fromUtf8("Connessione a Internet non disponibile oppure il server non è "
                                                  "raggiungibile;"),
                                QStringLiteral("Impossibile proseguire. Eventualmente provare ad accedere al sito ") +
                                    updatesite::sitoWeb(),
                                kMetodo});
        StatusDownld = sdErrore;
        return false;
    }

    const QString build = BuildProgramma();
    const auto voce = CercaAggiornamento(pagina, build);
    if (!voce) {
        etichetta(QStringLiteral("Non sono stati rilevati nuovi aggiornamenti."));
        return false;
    }
    // The entry found must still be newer than the running build: an equal or older version is
    // logged and shown as no update, so the page cannot bring about a downgrade.
    if (!isNewerBuild(voce->versione, build)) {
        WriteLog({}, 2,
                 QStringLiteral("UrkUtils/InternetUpdates() > Aggiornamento rifiutato: la versione ") + voce->versione +
                     QStringLiteral(" non è più recente di quella in uso ") + build + QStringLiteral(" - File: ") +
                     voce->file);
        etichetta(QStringLiteral("Non sono stati rilevati nuovi aggiornamenti."));
        return false;
    }
    FileDaScaricare = updatesite::indirizzoFile(voce->file);
    FileScaricato = installPaths().PathBak + voce->file;
    const QString V = voce->versione;
    etichetta(QStringLiteral("Rilevato aggiornamento, versione ") + V);
    const QString nomi = QStringLiteral("FileDaScaricare: ") + FileDaScaricare + QStringLiteral("\nFileScaricato: ") +
                         FileScaricato + QStringLiteral("\nVersioneUpgrade: ") + V +
                         QStringLiteral(" da installare sulla versione: ") + voce->buildPagina;
    const QString tecnica = kMetodo + QLatin1Char('\n') + nomi;

    bool daScaricare = true;
    // exists() follows links and is false for one whose target is gone. The second test catches
    // that link, which FirmaValida then refuses and fileCorrotto removes, so the download does not
    // write through it.
    if (QFileInfo::exists(FileScaricato) || QFileInfo(FileScaricato).isSymLink()) {
        QString motivo;
        if (!installerVerificato(motivo)) {
            // False even for a SoloCheck: this check ends with the removal, and a later one finds
            // no file and fetches it.
            fileCorrotto(motivo, nomi);
            return false;
        }
        const bool tieni =
            chiedi({kTitolo,
                    QString::fromUtf8("È stato trovato un aggiornamento proveniente da internet versione ") + V +
                        QLatin1Char('.'),
                    QString::fromUtf8("Il file è già stato scaricato nel sistema, premendo ") +
                        virgolette(QStringLiteral("Si")) + QString::fromUtf8(" potrà essere installato,"),
                    QStringLiteral("premendo ") + virgolette(QStringLiteral("No")) +
                        QString::fromUtf8(" sarà nuovamente scaricato e il file sovrascritto."),
                    tecnica});
        if (tieni) {
            StatusDownld = sdScaricato;
            daScaricare = false;
        }
        // "No" answers True, a download is needed. "Si" answers False but leaves sdScaricato, by
        // which TestUpgrades knows that it can offer the present file.
        if (SoloCheck)
            return !tieni;
    } else {
        // Nothing is asked here; FileDaScaricare and FileScaricato are already set for the caller
        // to start the download.
        if (SoloCheck)
            return true;
        if (!chiedi({kTitolo,
                     QStringLiteral("È stato rilevato un aggiornamento da internet versione ") + V + QLatin1Char('.'),
                     QStringLiteral("Si desidera procedere con il download del file?"), tecnica}))
            return false;
    }

    // Three characters are compared: builds 1.99.015 and 1.99.016 both give "1.9", while 2.00.001
    // would give "2.0". When the two differ, the installation question further down is skipped.
    const QString versioni = QStringLiteral("VersioneAttuale = VersioneScarico: ") + build.left(3) +
                             QStringLiteral("  =  ") + voce->buildPagina.left(3);
    bool riuscito = true;
    const bool finestra = hooks.windowShown && hooks.windowShown();
    // -1 means there is no page to return to, because the window is hidden or lends no
    // currentPage.
    const int paginaPrima = finestra && hooks.currentPage ? hooks.currentPage() : -1;
    if (daScaricare) {
        if (finestra && hooks.showPage)
            hooks.showPage(kUpdatePage);
        // Set before the download, so that a second check is turned away and a later sdStop can
        // only come from Interrompi during this download.
        StatusDownld = sdInCorso;
        riuscito = DownloadFile(FileDaScaricare, FileScaricato);
        // Starts as the download's own reason; the signature check runs, and may replace it, only
        // if the download succeeded.
        QString motivo = m_errore;
        riuscito = riuscito && installerVerificato(motivo);
        if (riuscito) {
            StatusDownld = sdScaricato;
            PlayBeep(4);
            etichetta(QStringLiteral("File ") + voce->file + QStringLiteral(" scaricato correttamente."));
        } else if (StatusDownld != sdStop) {
            // Not reached after a stop: DownloadFile has then already removed both files and told
            // the teacher.
            fileCorrotto(motivo, versioni + QLatin1Char('\n') + nomi);
        }
    }

    // Also reached without a download, when the teacher kept the installer already present.
    if (riuscito && build.left(3) == voce->buildPagina.left(3) && QFileInfo(FileScaricato).isFile()) {
        // Copied and verified before the question: whatever lands in the shared folder while the
        // teacher reads it is not what starts.
        QString motivo;
        const QString copia = CopiaVerificata(FileScaricato, motivo);
        if (copia.isEmpty()) {
            fileCorrotto(motivo, versioni + QLatin1Char('\n') + nomi);
            riuscito = false;
        } else if (chiedi(
                       {kTitolo,
                        QStringLiteral("Aggiornamento versione ") + V + QStringLiteral(" pronto per l'installazione."),
                        QStringLiteral("Si desidera procedere con l'aggiornamento?"),
                        kMetodo + QLatin1Char('\n') + versioni + QLatin1Char('\n') + nomi})) {
            StatusDownld = sdFatto;
            // Saved before Installa, which ends the program.
            SaveLastUpdateDateTime();
            QCoreApplication::processEvents();
            Installa(copia);
        } else {
            // Only the private copy goes. The verified installer stays in the backup folder, so a
            // later check can offer it without a download.
            platform::removeInstallerCopy(copia);
            // AutoUpgrades counts this state as waiting, until LbInternetDblClick sets it back to
            // sdDafare.
            StatusDownld = sdRimandato;
        }
    }
    if (paginaPrima >= 0 && hooks.showPage)
        hooks.showPage(paginaPrima);
    // True says that the installer is in order, not that it was installed: a postponed
    // installation also returns True.
    return riuscito;
}

// Downloads of an installer and its signature: while the teacher waits, or in the background.

#include "maintenance/model/Update.h"

#include "core/Globals.h"
#include "core/Log.h"
#include "core/MessageService.h"
#include "maintenance/model/UpdateSite.h"
#include "platform/InstallerCopies.h"
#include "platform/NetworkBackend.h"
#include "toolbox/TrkTools.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTimer>

#include <optional>

namespace {

// Fetches an installer and its signature, the signature first, in two ways. DownloadFile waits in
// a local event loop run by scarica, so the label, the bar and Interrompi keep working.
// AvviaDownloadInBackground returns at once and continues through dopoFirmaScaricata and
// fineBackground to FileDownloaded, which offers the installation. m_job holds the current
// transfer, m_waiting is set only while the teacher waits for one, and m_generazione tells a late
// report from a current one.
QString megabyte(qint64 bytes) {
    return QLocale(QLocale::Italian, QLocale::Italy).toString(double(bytes) / 1024 / 1024, 'f', 2);
}

// Does nothing for a folder, so neither it nor a ".sig" beside it is touched.
void rimuoviConFirma(const QString& file) {
    if (QFileInfo(file).isDir())
        return;
    QFile::remove(file);
    QFile::remove(file + QStringLiteral(".sig"));
}

// A download the server answered as done without a single byte is no file at all: it fails with
// that reason, not with one about a damaged file.
bool scaricato(const platform::DownloadResult& fine) {
    return fine.ok && fine.bytes > 0;
}

// A download reported as done with 0 bytes carries no error of its own, so it gets a text here;
// otherwise the backend's reason is passed on.
QString motivoFallimento(const platform::DownloadResult& fine) {
    return fine.ok && fine.bytes <= 0 ? QStringLiteral("nessun dato ricevuto") : fine.error;
}

} // namespace

bool TrkUpdate::scarica(const platform::DownloadRequest& request, QString& errore) {
    platform::NetworkBackend* backend = updatesite::rete(errore);
    if (!backend)
        return false;
    // The small signature moves neither label nor bar; they follow the installer alone.
    const bool installer = !request.file.endsWith(QStringLiteral(".sig"));
    // Stays empty until the job reports, which is how an interrupted download is told from a
    // failed one.
    std::optional<platform::DownloadResult> fine;
    QEventLoop loop;
    auto progresso = [this, installer](qint64 ricevuti, qint64 totale) {
        if (!installer)
            return;
        // Without a length from the server the label still shows something that moves.
        const qint64 t = totale < 0 ? 1026 : totale;
        // 5242880 of 10485760 bytes reads "5,00 su 10,00 MB". The bar below still receives the
        // original total, -1 when unknown.
        etichetta(QStringLiteral("Download di %1 su %2 MB in corso...").arg(megabyte(ricevuti), megabyte(t)));
        if (hooks.progress)
            hooks.progress(ricevuti, totale);
    };
    // The report writes to local variables of this call, so the job must not outlive it: m_job is
    // reset before the function returns.
    m_job = backend->download(request, progresso, [&fine, &loop](const platform::DownloadResult& r) {
        fine = r;
        loop.quit();
    });
    m_waiting = &loop;
    // The loop is skipped if the job has already reported, since a quit() before exec() has no
    // effect and the wait would not end. It is also skipped if the teacher stopped during
    // processEvents in DownloadFile, when there was no loop to quit.
    if (!fine && StatusDownld != sdStop)
        loop.exec();
    // The loop is local; Interrompi must not find a pointer to it afterwards.
    m_waiting = nullptr;
    m_job.reset();
    if (!fine) {
        errore = QStringLiteral("Download interrotto dall'utente.");
        return false;
    }
    errore = motivoFallimento(*fine);
    return scaricato(*fine);
}

bool TrkUpdate::DownloadFile(const QString& Source, const QString& Dest) {
    m_errore.clear();
    etichetta(QStringLiteral("Attendere, download in corso..."));
    QCoreApplication::processEvents();
    platform::DownloadRequest firma;
    firma.url = Source + QStringLiteral(".sig");
    firma.file = Dest + QStringLiteral(".sig");
    firma.largest = kLargestSignature;
    platform::DownloadRequest file;
    file.url = Source;
    file.file = Dest;
    file.largest = kLargestInstaller;
    // Without its signature an installer is of no use, so a failure there spares the large
    // download.
    const bool ok = scarica(firma, m_errore) && scarica(file, m_errore);
    // Tested before `ok`: a stop wins even if the transfer had just finished, and both files go.
    if (StatusDownld == sdStop) {
        rimuoviConFirma(Dest);
        if (hooks.label) {
            etichetta(QStringLiteral("Download interrotto dall'utente."));
            // Leaves the text readable for a second; without a label there is nothing to wait for.
            TrkToolsText::Delay(1000);
        }
        return false;
    }
    if (!ok)
        return false;
    etichetta(QStringLiteral("Fine download, salvataggio file..."));
    if (hooks.progress)
        hooks.progress(0, -1);
    etichetta(QStringLiteral("Download completato."));
    return true;
}

void TrkUpdate::Interrompi() {
    StatusDownld = sdStop;
    // Only a download the teacher waits for stops; one in the background reports its own end.
    if (m_waiting) {
        // The job goes before the loop ends, so scarica finds no report and takes the download as
        // interrupted.
        m_job.reset();
        m_waiting->quit();
    }
}

void TrkUpdate::AvviaDownloadInBackground() {
    // Kept apart because the public members can change while the download runs; fineBackground
    // puts them back.
    m_sourceBackground = FileDaScaricare;
    m_destBackground = FileScaricato;
    platform::DownloadRequest firma;
    firma.url = m_sourceBackground + QStringLiteral(".sig");
    firma.file = m_destBackground + QStringLiteral(".sig");
    firma.largest = kLargestSignature;
    QString errore;
    platform::NetworkBackend* backend = updatesite::rete(errore);
    if (!backend) {
        platform::DownloadResult fallito;
        fallito.error = errore;
        fineBackground(fallito);
        return;
    }
    // Copied into the report: if ResetForTesting has raised m_generazione meanwhile, the report is
    // dropped.
    const int generazione = m_generazione;
    // The job may not be dropped inside its own report: each end is handled on the next turn.
    m_job = backend->download(firma, {}, [this, generazione](const platform::DownloadResult& r) {
        // `r` is captured by value, because the reference is not guaranteed to last beyond the
        // report.
        QTimer::singleShot(0, QCoreApplication::instance(), [this, generazione, r] {
            if (generazione == m_generazione)
                dopoFirmaScaricata(r);
        });
    });
}

void TrkUpdate::dopoFirmaScaricata(const platform::DownloadResult& result) {
    m_job.reset();
    QString errore;
    platform::NetworkBackend* backend = scaricato(result) ? updatesite::rete(errore) : nullptr;
    if (!backend) {
        platform::DownloadResult fallito = result;
        // The signature itself may have arrived whole while the backend is missing; left True,
        // fineBackground would take its result for a finished installer.
        fallito.ok = false;
        fallito.error = scaricato(result) ? errore : motivoFallimento(result);
        fineBackground(fallito);
        return;
    }
    platform::DownloadRequest file;
    file.url = m_sourceBackground;
    file.file = m_destBackground;
    file.largest = kLargestInstaller;
    const int generazione = m_generazione;
    m_job = backend->download(file, {}, [this, generazione](const platform::DownloadResult& r) {
        QTimer::singleShot(0, QCoreApplication::instance(), [this, generazione, r] {
            if (generazione == m_generazione)
                fineBackground(r);
        });
    });
}

void TrkUpdate::fineBackground(const platform::DownloadResult& result) {
    m_job.reset();
    FileDaScaricare = m_sourceBackground;
    FileScaricato = m_destBackground;
    QString motivo = motivoFallimento(result);
    // FirmaValida runs, and replaces the reason, only when some bytes arrived.
    const bool buono = scaricato(result) && FirmaValida(FileScaricato, motivo);
    if (buono) {
        PlayBeep(4);
        FileDownloaded(sdScaricato);
        return;
    }
    WriteLog(
        {}, 2,
        QStringLiteral("UrkUtils/TrkThrUpd.Execute() > File non accessibile oppure corrotto. - FileDaScaricare: ") +
            FileDaScaricare + QStringLiteral(" - FileScaricato: ") + FileScaricato + QStringLiteral(" - ") + motivo);
    // Removed before FileDownloaded, so that a damaged installer is not found by the next check.
    rimuoviConFirma(FileScaricato);
    PlayBeep(1);
    FileDownloaded(sdErrore);
}

void TrkUpdate::FileDownloaded(TStatusDownld StDw) {
    const QString metodo = QStringLiteral("UrkUtils\\TrkUpdate.FileDownloaded()");
    const QString errore = QString::fromUtf8("È avvenuto un errore durante l'esecuzione del download in background.");
    if (QFileInfo(FileScaricato).isFile() && (StDw == sdScaricato || StDw == sdFatto)) {
        etichetta(QStringLiteral("Aggiornamento ") + QFileInfo(FileScaricato).fileName() +
                  QStringLiteral(" scaricato e pronto per l'installazione..."));
        // Date and flag are set before the question, because a yes ends the program in Installa.
        SaveLastUpdateDateTime();
        PrimoUpdateOk = true;
        QString motivo;
        const QString copia = CopiaVerificata(FileScaricato, motivo);
        if (copia.isEmpty()) {
            fileCorrotto(motivo, QStringLiteral("UrkUtils/TrkUpdate.FileDownloaded()"));
            // Changed so that the state stored at the end is the error and not sdScaricato.
            StDw = sdErrore;
        } else if (chiedi({QStringLiteral("Aggiornamenti Vantorigo da internet"),
                           QStringLiteral("Il file ") + FileScaricato + QString::fromUtf8(" è disponibile."),
                           QStringLiteral("Confermando si procederà con l'installazione."),
                           QStringLiteral("UrkUtils/TrkUpdate.FileDownloaded()")})) {
            etichetta(QStringLiteral("Installazione aggiornamento in corso..."));
            Installa(copia);
        } else {
            platform::removeInstallerCopy(copia);
            etichetta(QStringLiteral("Operazione di aggiornamento rimandata."));
            TrkToolsText::Delay(1000);
        }
    } else {
        const QString dettaglio = QFileInfo(FileScaricato).isFile()
                                      ? QStringLiteral("Errore: Fine thread di download: File non scaricato!")
                                      : QStringLiteral("Errore: Fine thread di download: File non trovato!");
        WriteLog({}, 2, metodo + QStringLiteral(" > ") + dettaglio + QStringLiteral(" - [TrkThrUpd.FineScaricamento]"));
        messages().vTShowMessage(hooks.messageSender, {errore, metodo + QStringLiteral(" - ") + dettaglio});
    }
    etichetta(QString());
    // Written last: after a background download the state is still sdInCorso while the question is
    // open, unless Interrompi changed it, and TestUpgrades refuses to start meanwhile.
    StatusDownld = StDw;
    AppOperation = opNone;
}

void TrkUpdate::ResetForTesting() {
    // Raised first, so that reports already queued for the next turn find another number and do
    // nothing.
    ++m_generazione;
    m_job.reset();
    StatusDownld = sdDafare;
    FileDaScaricare.clear();
    FileScaricato.clear();
    PrimoUpdateOk = false;
    m_sitoIrraggiungibile = {};
    m_controlloAutomatico = false;
    hooks = {};
}

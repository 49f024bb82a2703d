#pragma once

#include <QDateTime>
#include <QPoint>
#include <QString>

#include <functional>
#include <memory>

class QEventLoop;
class QObject;
namespace platform {
class DownloadJob;
struct DownloadRequest;
struct DownloadResult;
} // namespace platform

enum TStatusDownld { sdDafare, sdInCorso, sdScaricato, sdFatto, sdErrore, sdStop, sdRimandato };

// What the options window and the login window lend to the updates. Every member may stay empty:
// then nothing is shown, no operation counts as running and the login window counts as visible.
struct TUpdateHooks {
    std::function<void(const QString& text)> label;              // LbInternet
    std::function<void(qint64 received, qint64 total)> progress; // PBarUpdate; total -1: unknown
    std::function<bool()> windowShown;                           // the options window is visible
    std::function<int()> currentPage;
    std::function<void(int page)> showPage;
    // A balloon beside the update panel, at `where` from the options window's top-left corner.
    std::function<void(QPoint where, const QString& title, const QString& text, int msDelay)> balloon;
    std::function<bool()> operazioniAttive; // another operation runs (it shows its own notice)
    std::function<bool()> loginWindowVisible;
    std::function<void()> refreshInfo; // the backup page's labels and bars (AggiornaInfoBakUpd)
    QObject* messageSender = nullptr;
};

// The program's updates from the maker's web site: the update page is read, the installer that
// brings the running build to the newest one is downloaded into the backup folder beside its
// signature, and only an installer whose signature verifies is offered; after the teacher's
// consent it starts once the program has ended. A download runs either while the teacher waits
// (with the label and bar of the update panel and a stop through "Test aggiornamenti") or in the
// background, where its end reports itself through FileDownloaded. GUI thread only.
class TrkUpdate {
public:
    static constexpr int kUpdatePage = 3;
    static constexpr int kPageTimeoutMs = 30000;
    static constexpr qint64 kLargestInstaller = 512LL * 1024 * 1024;
    static constexpr qint64 kLargestSignature = 4096;

    explicit TrkUpdate(TStatusDownld St);
    ~TrkUpdate();

    TStatusDownld StatusDownld;
    QString FileDaScaricare;
    QString FileScaricato;
    bool PrimoUpdateOk = false;
    TUpdateHooks hooks;

    // Reads the page and, unless SoloCheck, downloads and offers the installation. With SoloCheck
    // the answer is whether a download is needed.
    bool InternetUpdates(bool SoloCheck);
    // The page at aUrl; false with the reason in `errore`, which the caller logs.
    bool DownloadURL_NoCache(const QString& aUrl, QString& s, QString& errore);
    // Downloads Source's signature, then Source, into Dest while the teacher waits.
    bool DownloadFile(const QString& Source, const QString& Dest);
    // Starts the download of FileDaScaricare into FileScaricato and returns at once; its end
    // calls FileDownloaded.
    void AvviaDownloadInBackground();
    // The end of a background download, or an installer already present that the teacher keeps.
    void FileDownloaded(TStatusDownld StDw);
    // The teacher pressed "Test aggiornamenti" during a download.
    void Interrompi();

    // The checks of the options window.
    bool TestUpgrades();
    bool AutoUpgrades();
    bool SaveLastUpdateDateTime();
    void LbInternetDblClick();

    // True when `file` is a regular file (not a folder, not a link) whose detached signature
    // `file` + ".sig" verifies with the update key; otherwise false with the reason.
    static bool FirmaValida(const QString& file, QString& motivo);
    // The running program's build ("1.99.015"); empty when its file carries no version.
    static QString BuildProgramma();

    // The bytes started are the bytes verified: `installer` and its signature copied into a folder
    // of this user only (platform/InstallerCopies.h), the copy's signature checked, and the copy
    // found to be the program's package of the build its name carries (an older signed package
    // renamed is refused). The copy's path, or empty with the reason.
    static QString CopiaVerificata(const QString& installer, QString& motivo);
    // Ends the program and starts the copy. In safe mode the start is only recorded and nobody
    // will read the copy, so it goes at once.
    static void Installa(const QString& copia);

    // Drops a download in progress without a report and starts again (tests).
    void ResetForTesting();

private:
    void etichetta(const QString& text) const;
    bool scarica(const platform::DownloadRequest& request, QString& errore);
    void dopoFirmaScaricata(const platform::DownloadResult& result);
    void fineBackground(const platform::DownloadResult& result);
    bool installerVerificato(QString& motivo) const;
    void fileCorrotto(const QString& motivo, const QString& tecnica);
    bool chiedi(const QStringList& righe) const;

    std::unique_ptr<platform::DownloadJob> m_job;
    bool m_controlloAutomatico = false; // the check running is the idle one, nobody asked for it
    QDateTime m_sitoIrraggiungibile;    // when the idle check last found no way to the site
    QEventLoop* m_waiting = nullptr;
    QString m_errore;      // why the last download failed
    int m_generazione = 0; // a background download's late report of an earlier run is dropped
    QString m_sourceBackground;
    QString m_destBackground;
};

extern TrkUpdate rkUpdate;

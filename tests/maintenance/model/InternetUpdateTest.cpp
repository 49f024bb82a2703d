/*
 * Drives the update over the internet from the page to the started installer, with a fake network,
 * shell and clock. TestUpgrades reads the page, compares builds, fetches signature and installer,
 * verifies them, asks and starts a private copy; AutoUpgrades decides by the hours whether such a
 * check is due. One option chooses between asking before the download, with the teacher waiting,
 * and downloading in the background. rkUpdate and Opzioni are global, so their state passes from
 * one check to the next, and some tests reset it between rows. StatusDownld tells how the last
 * check ended.
 */
#include "UpdateFixture.h"
#include "core/InstallPaths.h"

#include "support/FakeMessages.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QTimer>

namespace {

// The two values of PConfermaUpdate used here. With the first, TestUpgrades asks, downloads and
// returns when all is over; with the second it returns while the download still runs and the
// question comes at its end.
const char* const kPrima = "Prima del download e del setup";
const char* const kDopo = "Per il setup a download effettuato";

bool anyContains(const QStringList& texts, const QString& part) {
    for (const QString& t : texts)
        if (t.contains(part))
            return true;
    return false;
}

// Runs the event loop while a background download is in progress, for five seconds at most. It
// returns at once when none is running, so a test can call it for both kinds of download.
void waitWhileDownloading() {
    const QDeadlineTimer deadline(5000);
    while (rkUpdate.StatusDownld == sdInCorso && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace

TEST_F(UpdateTest, AskedDownloadOfASignedInstallerEndsInTheInstallerAfterTheProgram) {
    ScopedOption conferma(Opzioni.Param_EBakUpd, "PConfermaUpdate", kPrima);
    site();
    const QDateTime unconfirmed(QDate(2026, 1, 2), QTime(3, 4, 5));
    // Changed in memory and not saved, as a field of the open options window would be. Further
    // down the settings file must not contain it.
    Opzioni.DataLastBackup = unconfirmed;
    script.pushAnswer("Si"); // download
    script.pushAnswer("Si"); // install

    EXPECT_TRUE(rkUpdate.TestUpgrades());

    const QString installer = installPaths().PathBak + newer();
    // The order counts: the signature is fetched before the installer.
    EXPECT_EQ(net.requests, QStringList({"page " + updatesite::paginaAggiornamenti(),
                                         "download " + updatesite::indirizzoFile(newer() + ".sig"),
                                         "download " + updatesite::indirizzoFile(newer())}));
    const QStringList boxes = script.shownTexts();
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_TRUE(boxes[0].startsWith("È stato rilevato un aggiornamento da internet versione 9.99.999."))
        << boxes[0].toStdString();
    EXPECT_TRUE(boxes[1].startsWith("Aggiornamento versione 9.99.999 pronto per l'installazione."))
        << boxes[1].toStdString();
    EXPECT_TRUE(labels.contains("Download di 0,00 su 0,00 MB in corso...")) << labels.join(" | ").toStdString();
    EXPECT_TRUE(labels.contains("File " + newer() + " scaricato correttamente."));
    // What starts is a copy holding the signed bytes, not the file in the backup folder itself.
    expectStartedCopyOf(installer, setup());
    EXPECT_EQ(processes.fake.requests, QStringList({"end 0"}));
    EXPECT_EQ(rkUpdate.StatusDownld, sdFatto);
    EXPECT_EQ(AppOperation, opNone);

    // Only the date of the update is written: what the options window holds unconfirmed stays out.
    QFile settings(TOpzioni::settingsFileName());
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    const QByteArray written = settings.readAll();
    EXPECT_TRUE(written.contains("DataLastUpdate=\"10/12/26 18:05:00\"")) << written.toStdString();
    EXPECT_FALSE(written.contains("DataLastBackup"));
    EXPECT_EQ(Opzioni.DataLastUpdate, time.clock.now());
}

// Whatever goes wrong, no installer that the maker did not sign is ever offered or started.
TEST_F(UpdateTest, NothingIsOfferedUnlessItsSignatureVerifies) {
    ScopedOption conferma(Opzioni.Param_EBakUpd, "PConfermaUpdate", kPrima);
    const QString installer = installPaths().PathBak + newer();
    const QString sigUrl = updatesite::indirizzoFile(newer() + ".sig");
    // This box names the installer's full path, so the text is built from the folder in use.
    const QString corrupt = "Aggiornamenti Vantorigo da internet\nAggiornamento " + installer;
    struct Case {
        const char* name;
        std::function<void()> arrange;
        // One answer for each box expected. "Si" then "Ok" means the download was offered and
        // failed afterwards; "Ok" alone means the check stopped at an error before any question.
        QStringList answers;
        QString box; // the start of the last box shown
    };
    const Case cases[] = {
        {"page missing", [] {}, {"Ok"}, "Connessione a Internet non disponibile oppure il server non è raggiungibile;"},
        {"page of ten characters",
         [&] { net.pages.insert(updatesite::paginaAggiornamenti(), "0123456789"); },
         {"Ok"},
         "Connessione a Internet non disponibile oppure il server non è raggiungibile;"},
        {"station offline",
         [&] {
             site();
             facts.fake.connected = false;
         },
         {"Ok"},
         "Connessione a Internet non disponibile oppure il server non è raggiungibile;"},
        {"installer missing",
         [&] {
             site();
             // The page and the signature are still served, so the download is offered and fails
             // at the second file.
             net.files.remove(updatesite::indirizzoFile(newer()));
         },
         {"Si", "Ok"},
         corrupt},
        {"signature missing",
         [&] {
             site();
             net.files.remove(sigUrl);
         },
         {"Si", "Ok"},
         corrupt},
        {"signature of other bytes",
         [&] {
             site();
             // Signed with the right key but over other bytes, so the signature is genuine and
             // simply does not fit this installer.
             net.files[sigUrl] = FakeNetworkBackend::sign("altro", key());
         },
         {"Si", "Ok"},
         corrupt},
        {"signature not 64 bytes",
         [&] {
             site();
             net.files[sigUrl] = "abc";
         },
         {"Si", "Ok"},
         corrupt},
        {"signature past its size limit",
         [&] {
             site();
             // One byte more than kLargestSignature, the smallest size past the limit.
             net.files[sigUrl] = QByteArray(int(TrkUpdate::kLargestSignature) + 1, 'a');
         },
         {"Si", "Ok"},
         corrupt},
        {"unsigned installer already present",
         [&] {
             site();
             // The bytes are the genuine ones, but no signature lies beside them. That alone must
             // be enough to refuse the file already present.
             put(installer, setup());
         },
         {"Ok"},
         corrupt},
        {"installer present with a foreign signature",
         [&] {
             site();
             put(installer, setup());
             put(installer + ".sig", FakeNetworkBackend::sign(setup(), QByteArray(32, 'k')));
         },
         {"Ok"},
         corrupt},
        {"a folder in the installer's place",
         [&] {
             site();
             // The site is in order here; what stands in the way is a folder bearing the
             // installer's name.
             QDir().mkpath(installer);
         },
         {"Ok"},
         corrupt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Pages, files, connection and backup folder go back to a known state, because the cases
        // change just these. The updater itself is not reset, so an error must not keep the next
        // check from running.
        net.pages.clear();
        net.files.clear();
        facts.fake.connected = true;
        QDir(installPaths().PathBak).removeRecursively();
        QDir().mkpath(installPaths().PathBak);
        c.arrange();
        // The script remembers the boxes of all cases, so each case looks at those past this mark.
        const qsizetype before = script.shownTexts().size();
        for (const QString& a : c.answers)
            script.pushAnswer(a);

        EXPECT_FALSE(rkUpdate.TestUpgrades());

        const QStringList boxes = script.shownTexts().mid(before);
        // Fatal, since the next line takes the last box and an empty list has none.
        ASSERT_EQ(boxes.size(), c.answers.size());
        EXPECT_TRUE(boxes.last().startsWith(c.box)) << boxes.last().toStdString();
        EXPECT_FALSE(anyContains(boxes, "pronto per l'installazione"));
        EXPECT_FALSE(anyContains(boxes, "è già stato scaricato"));
        EXPECT_TRUE(script.problems().isEmpty()) << script.problems().join(" | ").toStdString();
        // Every case ends in the error state, a missing connection as much as a bad signature.
        EXPECT_EQ(rkUpdate.StatusDownld, sdErrore);
        EXPECT_TRUE(shell.fake.requests.isEmpty());
        EXPECT_FALSE(QFileInfo(installer).isFile()) << "a bad installer is not kept to be offered later";
        EXPECT_EQ(Opzioni.DataLastUpdate, DataNulla);
        EXPECT_EQ(AppOperation, opNone);
        if (c.box == corrupt) {
            EXPECT_TRUE(logged("File non accessibile oppure corrotto."));
        }
    }
}

// A server may answer a download as done without a single byte: the update fails with that reason
// in its log line, not with a damaged file's, while the teacher waits and in the background alike,
// and nothing is offered or left.
TEST_F(UpdateTest, ADownloadAnsweredWithNoBytesFailsWithItsOwnReason) {
    const QString installer = installPaths().PathBak + newer();
    // Counts how often a text stands in the day's log; a file that cannot be opened counts as 0.
    const auto logLines = [this](const QString& text) {
        QFile f(logwriter::logFileFor(time.clock.now().date()));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).count(text) : 0;
    };
    const struct {
        const char* name;
        const char* conferma;
        QString empty;
    } cases[] = {
        {"installer, the teacher waiting", kPrima, newer()},
        {"signature, the teacher waiting", kPrima, newer() + ".sig"},
        {"installer, in the background", kDopo, newer()},
        {"signature, in the background", kDopo, newer() + ".sig"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedOption conferma(Opzioni.Param_EBakUpd, "PConfermaUpdate", c.conferma);
        // The row before ended in an error. The reset gives each row the same start, whichever way
        // it downloads.
        rkUpdate.ResetForTesting();
        site();
        // The address exists and answers, but with no bytes, which differs from the missing files
        // of the test above.
        net.files[updatesite::indirizzoFile(c.empty)] = QByteArray();
        FakeMessages boxes;
        boxes.answers = {MessageService::mrOk}; // the download, when asked
        const int before = logLines("nessun dato ricevuto");

        EXPECT_FALSE(rkUpdate.TestUpgrades());
        // Needed for the background rows, where TestUpgrades returns before the download has
        // failed. For the other rows it returns at once.
        waitWhileDownloading();

        // Exactly one more line than before, so the reason is neither missing nor written twice.
        EXPECT_EQ(logLines("nessun dato ricevuto"), before + 1);
        EXPECT_EQ(rkUpdate.StatusDownld, sdErrore);
        EXPECT_FALSE(QFileInfo::exists(installer));
        EXPECT_TRUE(shell.fake.requests.isEmpty());
    }
}

// Any station can write the shared backup folder: an installer put there while the teacher reads
// the installation question is not what starts, on every path that starts one.
TEST_F(UpdateTest, AnInstallerSwappedWhileTheTeacherReadsTheQuestionIsNotStarted) {
    const QString installer = installPaths().PathBak + newer();
    const int si = MessageService::mrOk;
    const struct {
        const char* name;
        const char* conferma;
        bool presente; // already downloaded, kept by the teacher
        // The questions differ by path: download and install, keep and install, or install alone
        // when a background download ends.
        QList<int> answers;
    } cases[] = {
        {"download while the teacher waits", kPrima, false, {si, si}},
        {"installer already in the folder", kDopo, true, {si, si}},
        {"end of a background download", kDopo, false, {si}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedOption conferma(Opzioni.Param_EBakUpd, "PConfermaUpdate", c.conferma);
        rkUpdate.ResetForTesting();
        shell.fake.requests.clear();
        // Requests and started files are both emptied, so that the copy checked at the end belongs
        // to this row.
        shell.fake.started.clear();
        // The swapped file of the row before would otherwise be found as an installer already
        // downloaded, and the row would take another path.
        QDir(installPaths().PathBak).removeRecursively();
        QDir().mkpath(installPaths().PathBak);
        site();
        if (c.presente) {
            put(installer, setup());
            put(installer + ".sig", FakeNetworkBackend::sign(setup(), key()));
        }
        FakeMessages boxes;
        boxes.answers = c.answers;
        // Runs while a question is open, which is the moment another station could write to the
        // folder.
        boxes.whileAsking = [&](const FakeMessages::Shown& question) {
            const QString text = question.lines.join('\n');
            // The wording of the installation question depends on the path, so both forms are
            // recognised. Swapping at an earlier question would test another case.
            if (text.contains("pronto per l'installazione") || text.contains("è disponibile"))
                put(installer, "un altro programma");
        };

        rkUpdate.TestUpgrades();
        waitWhileDownloading();

        // If the installation question never came, the swap would never happen and the row would
        // prove nothing. An empty list of answers shows that it did come.
        EXPECT_TRUE(boxes.answers.isEmpty()) << "every question was asked";
        expectStartedCopyOf(installer, setup());
    }
}

// The installer the teacher keeps is copied and checked again once "Si" is pressed: one replaced
// while that question was open, its old signature kept, is never started, the teacher reads that
// it is corrupted, and neither it nor a private copy of it is left.
TEST_F(UpdateTest, AnInstallerReplacedWhileTheTeacherDecidesIsCheckedAgainAndNeverStarted) {
    ScopedOption conferma(Opzioni.Param_EBakUpd, "PConfermaUpdate", kDopo);
    const QString installer = installPaths().PathBak + newer();
    site();
    put(installer, setup());
    put(installer + ".sig", FakeNetworkBackend::sign(setup(), key()));
    FakeMessages boxes;
    // One answer keeps the installer, the other closes the box that reports it as corrupted.
    boxes.answers = {MessageService::mrOk, MessageService::mrOk};
    boxes.whileAsking = [&](const FakeMessages::Shown& question) {
        // Still a package of the build offered, read as such: only its signature tells.
        if (question.lines.join('\n').contains("è già stato scaricato nel sistema"))
            put(installer, setup() + "altro");
    };

    EXPECT_FALSE(rkUpdate.TestUpgrades());

    EXPECT_TRUE(shell.fake.requests.isEmpty()) << "nothing started";
    QStringList shown;
    for (const FakeMessages::Shown& box : boxes.shown)
        shown << box.lines.join('\n');
    EXPECT_TRUE(anyContains(shown, "File non accessibile oppure corrotto.")) << shown.join(" | ").toStdString();
    EXPECT_FALSE(anyContains(shown, "pronto per l'installazione")) << "never offered";
    // Files and folders alike are listed, so that a half-made copy would be noticed as well.
    EXPECT_EQ(QDir(platform::installerCopiesFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList())
        << "no copy left";
    EXPECT_FALSE(QFileInfo::exists(installer));
}

TEST_F(UpdateTest, OnlyANewerBuildIsOfferedAndThePageComesOnlyOverHttps) {
    ScopedOption conferma(Opzioni.Param_EBakUpd, "PConfermaUpdate", kPrima);
    // The versions in the loop are chosen around this one. If the build number changes, they must
    // change with it.
    ASSERT_EQ(build(), "1.00.000");
    // The second value equals the running build: the same version is refused just as an older one
    // is.
    for (const char* older : {"0.99.999", "1.00.000"}) {
        SCOPED_TRACE(older);
        const QString offered = platform::installerFileName(older);
        net.requests.clear();
        labels.clear();
        site(offered);
        EXPECT_FALSE(rkUpdate.TestUpgrades());
        EXPECT_TRUE(labels.contains("Non sono stati rilevati nuovi aggiornamenti."));
        // The page is the only request, so the version is compared before anything is downloaded.
        EXPECT_EQ(net.requests, QStringList({"page " + updatesite::paginaAggiornamenti()})) << "nothing downloaded";
        EXPECT_TRUE(logged(QStringLiteral("Aggiornamento rifiutato: la versione %1 non è più recente di quella in uso "
                                          "1.00.000")
                               .arg(older)));
    }
    EXPECT_TRUE(script.shownTexts().isEmpty());
    EXPECT_TRUE(shell.fake.requests.isEmpty());

    // The scheme is the thing under test, plain http in place of https.
    qputenv("VANTORIGO_UPDATE_URL", "http://www.vantorigo.it");
    net.requests.clear();
    site();
    script.pushAnswer("Ok");
    EXPECT_FALSE(rkUpdate.TestUpgrades());
    // The environment belongs to the whole process, so the variable is removed at once; left in
    // place it would turn the later tests to this address.
    qunsetenv("VANTORIGO_UPDATE_URL");
    EXPECT_TRUE(net.requests.isEmpty()) << "the page is not even asked for";
    EXPECT_TRUE(labels.contains("File remoto \"SoftwareUpd\" non accessibile."));
    EXPECT_TRUE(logged("la pagina degli aggiornamenti si legge solo in https"));
    EXPECT_TRUE(shell.fake.requests.isEmpty());
}

TEST_F(UpdateTest, PageWithoutAnEntryForThisBuildFindsNothing) {
    ScopedOption conferma(Opzioni.Param_EBakUpd, "PConfermaUpdate", kDopo);
    // The page does name the newer installer, but in the entry for build 0.00.000. An entry for
    // another build must not be taken for one of the running 1.00.000.
    net.pages.insert(updatesite::paginaAggiornamenti(), "<p>Vantorigo_0.00.000 " + newer().toLatin1() + "</p>");
    EXPECT_FALSE(rkUpdate.TestUpgrades());
    EXPECT_TRUE(labels.contains("Non sono stati rilevati nuovi aggiornamenti."));
    EXPECT_TRUE(script.shownTexts().isEmpty());
    EXPECT_TRUE(balloons.isEmpty());
    // The page alone was read, and neither a box nor a balloon was shown: finding nothing is not
    // an error.
    EXPECT_EQ(net.requests.size(), 1);
}

TEST_F(UpdateTest, StopDuringASlowDownloadLeavesNothingAndShowsNoErrorBox) {
    ScopedOption conferma(Opzioni.Param_EBakUpd, "PConfermaUpdate", kPrima);
    site();
    // Downloads now wait for a release, so the test decides at which file the stop comes.
    net.hold = true;
    script.pushAnswer("Si");
    // The signature comes; the installer does not, and the teacher presses the button again.
    const QString installerUrl = "download " + updatesite::indirizzoFile(newer());
    QTimer teacher;
    QObject::connect(&teacher, &QTimer::timeout, [&] {
        // Until the installer has been requested, each tick lets the waiting signature through.
        // From then on the installer is held back, and the tick stops the download instead.
        if (!net.requests.contains(installerUrl))
            net.release();
        else if (rkUpdate.StatusDownld == sdInCorso)
            rkUpdate.Interrompi();
    });
    teacher.start(1);

    // The call returns when the download is over. The timer fires during it, so the stop arrives
    // while the updater is still waiting.
    EXPECT_FALSE(rkUpdate.TestUpgrades());
    teacher.stop();

    EXPECT_TRUE(labels.contains("Download interrotto dall'utente."));
    EXPECT_EQ(script.shownTexts().size(), 1) << "only the download question";
    EXPECT_EQ(rkUpdate.StatusDownld, sdStop);
    EXPECT_TRUE(QDir(installPaths().PathBak).isEmpty()) << "neither the signature nor a part of the installer stays";
    // Released after the stop, a late answer must change nothing; the fake counts one download as
    // stopped.
    net.release();
    EXPECT_EQ(net.stopped(), 1);
    EXPECT_TRUE(shell.fake.requests.isEmpty());

    // A double click on the label lets the automatic check run again at once.
    rkUpdate.LbInternetDblClick();
    EXPECT_EQ(rkUpdate.StatusDownld, sdDafare);
}

TEST_F(UpdateTest, BackgroundDownloadShowsABalloonAndAsksWhenItEnds) {
    ScopedOption conferma(Opzioni.Param_EBakUpd, "PConfermaUpdate", kDopo);
    site();

    EXPECT_FALSE(rkUpdate.TestUpgrades());
    // A download in the background starts without a question, so the balloon is the notice the
    // teacher gets.
    EXPECT_EQ(balloons, QStringList({"Aggiornamento Vantorigo da internet: È in corso il download del file " + newer() +
                                     " a "
                                     "operazione effettuata verrà nofificata la possibilità di installarlo."}));
    EXPECT_EQ(labels.last(), "Download dell'aggiornamento " + newer() + " in corso... ");
    EXPECT_EQ(rkUpdate.StatusDownld, sdInCorso);
    EXPECT_EQ(AppOperation, opNone);
    EXPECT_TRUE(script.shownTexts().isEmpty());
    EXPECT_FALSE(rkUpdate.TestUpgrades()) << "no second check while the download runs";
    // The page and the signature. The refused second check has added no request.
    EXPECT_EQ(net.requests.size(), 2);

    // Placed before the event loop runs again, because the question opens by itself when the
    // download ends.
    script.pushAnswer("No");
    waitWhileDownloading();
    const QString installer = installPaths().PathBak + newer();
    EXPECT_EQ(script.shownTexts(),
              QStringList({"Il file " + installer + " è disponibile.\nConfermando si procederà con l'installazione."}));
    // "No" puts the installation off and keeps the file. The state is therefore downloaded, not
    // done, and the next check can offer the installer again.
    EXPECT_EQ(rkUpdate.StatusDownld, sdScaricato);
    EXPECT_TRUE(rkUpdate.PrimoUpdateOk);
    // The date is that of the successful download, although nothing has been installed yet.
    EXPECT_EQ(Opzioni.DataLastUpdate, time.clock.now());
    EXPECT_TRUE(labels.contains("Operazione di aggiornamento rimandata."));
    EXPECT_TRUE(shell.fake.requests.isEmpty());

    // The next check finds the installer kept: the teacher keeps it and is asked to install.
    script.pushAnswer("Si");
    // Two answers are needed, the first to keep the file found and the second to install it. No
    // download is asked for again.
    script.pushAnswer("Si");
    EXPECT_TRUE(rkUpdate.TestUpgrades());
    expectStartedCopyOf(installer, setup());
}

TEST_F(UpdateTest, BackgroundDownloadWithABadSignatureEndsInAnError) {
    ScopedOption conferma(Opzioni.Param_EBakUpd, "PConfermaUpdate", kDopo);
    site();
    // The signature is valid for other bytes, so the failure shows after both files have arrived.
    net.files[updatesite::indirizzoFile(newer() + ".sig")] = FakeNetworkBackend::sign("altro", key());
    script.pushAnswer("Ok");

    EXPECT_FALSE(rkUpdate.TestUpgrades());
    waitWhileDownloading();

    EXPECT_EQ(script.shownTexts(),
              QStringList({"È avvenuto un errore durante l'esecuzione del download in background."}));
    EXPECT_EQ(rkUpdate.StatusDownld, sdErrore);
    // Neither the installer nor its signature may stay, or the next check would find them as
    // already downloaded.
    EXPECT_TRUE(QDir(installPaths().PathBak).isEmpty());
    EXPECT_TRUE(logged("firma non valida"));
    EXPECT_FALSE(rkUpdate.PrimoUpdateOk);
}

TEST_F(UpdateTest, AutomaticCheckFollowsTheHoursWithoutRereadingTheOpenWindowsOptions) {
    ScopedOption conferma(Opzioni.Param_EBakUpd, "PConfermaUpdate", kPrima);
    // The blanks around the number are part of the value: the hours must be read in spite of them,
    // and the text must remain as it is.
    ScopedOption ore(Opzioni.Param_EBakUpd, "POreTraAutoUpd", " 24 ");
    rkUpdate.hooks.windowShown = [] { return true; };
    net.pages.insert(updatesite::paginaAggiornamenti(), "<p>nessun aggiornamento per questa versione</p>");

    Opzioni.DataLastUpdate = time.clock.now().addSecs(-23 * 3600);
    EXPECT_FALSE(rkUpdate.AutoUpgrades());
    EXPECT_TRUE(net.requests.isEmpty()) << "23 hours: not yet (a reread settings file would say every start)";
    EXPECT_EQ(Opzioni.Param_EBakUpd.GetParameter("POreTraAutoUpd"), " 24 ");

    // Exactly 24 hours is already enough, so the limit itself counts as due.
    Opzioni.DataLastUpdate = time.clock.now().addSecs(-24 * 3600);
    EXPECT_FALSE(rkUpdate.AutoUpgrades());
    EXPECT_EQ(balloons,
              QStringList({"Aggiornamento Vantorigo da internet: Controllo aggiornamenti da internet in corso... "}));
    EXPECT_EQ(net.requests.size(), 1);

    // With another operation active the check is put off before it reaches the network, so the
    // number of requests stays at 1.
    rkUpdate.hooks.operazioniAttive = [] { return true; };
    EXPECT_FALSE(rkUpdate.AutoUpgrades());
    EXPECT_EQ(net.requests.size(), 1) << "not while another operation runs";
}

// A server with no way to the maker's site: the idle check, run each time the options window is
// opened, never raises a box; it logs one error line, with the reason, and tries again only in its
// next period. The teacher's own check still says why it cannot go on.
TEST_F(UpdateTest, AnIdleCheckThatCannotReachTheSiteLogsOncePerPeriodAndShowsNoBox) {
    ScopedOption conferma(Opzioni.Param_EBakUpd, "PConfermaUpdate", kPrima);
    const QString line = "nuovo controllo al prossimo periodo";
    const struct {
        const char* ore;
        bool connected; // false: no connection at all; true: connected, the page never arrives
        // Counts both the attempt of the first hour and that of a day later. With 0 hours it stays
        // at 1, so the day brings nothing more; with 24 it reaches 2.
        int attemptsAfterADay;
    } cases[] = {{" 0 ", false, 1}, {" 0 ", true, 1}, {" 24 ", false, 2}, {" 24 ", true, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.ore) + (c.connected ? " connected" : " offline"));
        rkUpdate.ResetForTesting();
        rkUpdate.hooks.windowShown = [] { return true; };
        ScopedOption ore(Opzioni.Param_EBakUpd, "POreTraAutoUpd", c.ore);
        // No update on record, so the first check is due at once in every row.
        Opzioni.DataLastUpdate = DataNulla;
        facts.fake.connected = c.connected;
        net.pages.clear();
        // Returns a number and not a yes or no, as the test must tell one line from several.
        const auto logged = [&](const QString& part) {
            QFile f(logwriter::logFileFor(time.clock.now().date()));
            return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).count(part) : 0;
        };
        const auto attempts = [&] { return logged(line); };
        const int before = attempts();
        const int errorsBefore = logged(">ERRORE:");
        const QString withReason = line + ". - " + updatesite::paginaAggiornamenti() + " - ";
        const int reasonsBefore = logged(withReason);
        // Five openings ten minutes apart span 50 minutes, well inside a period of 24 hours, so
        // one attempt must do for all of them.
        for (int opened = 0; opened < 5; ++opened) {
            EXPECT_FALSE(rkUpdate.AutoUpgrades());
            time.clock.advanceMs(10 * 60 * 1000);
        }
        EXPECT_TRUE(script.shownTexts().isEmpty()) << script.shownTexts().join('\n').toStdString();
        EXPECT_EQ(attempts() - before, 1);
        EXPECT_EQ(logged(">ERRORE:") - errorsBefore, 1) << "one failure, one error line";
        // With a connection the line carries the page's address and the reason. Without one no
        // page was asked for, so that form must not appear.
        EXPECT_EQ(logged(withReason) - reasonsBefore, c.connected ? 1 : 0) << "the line says where and why";

        time.clock.advanceMs(24 * 3600 * 1000LL);
        // Counted after the jump, because the log is a file per date: a number taken the day
        // before would belong to another file.
        const int dayBefore = attempts();
        EXPECT_FALSE(rkUpdate.AutoUpgrades());
        EXPECT_TRUE(script.shownTexts().isEmpty());
        // The first attempt is taken off, leaving 0 for the rows with 0 hours and 1 for those with
        // 24.
        EXPECT_EQ(attempts() - dayBefore, c.attemptsAfterADay - 1);
    }

    // The same failure, asked for by the teacher, does raise a box, and this answer closes it.
    script.pushAnswer("Ok");
    EXPECT_FALSE(rkUpdate.TestUpgrades());
    ASSERT_EQ(script.shownTexts().size(), 1);
    EXPECT_TRUE(script.shownTexts()[0].startsWith("Connessione a Internet non disponibile"));
}

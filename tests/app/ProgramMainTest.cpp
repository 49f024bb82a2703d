/*
 * Starts the program through ProgramMain() inside the test process and checks its exit code, its
 * log, the windows the registry counts and what the faked desktop was asked for. ProgramMain()
 * returns only when the program ends, so runs meant to reach the login window go through
 * runAndQuit(), whose timer acts from within the program's own event loop. Refused and failing
 * starts call ProgramMain() directly. Settings, factories, locks and answers to expected message
 * boxes have to be in place before the moment the program needs them.
 */
#include "shell/LoginFixture.h"

#include "app/ProgramForms.h"
#include "packages/JfPkgHost.h"
#include "packages/JfPkgImages.h"
#include "quiz/EngineForms.h"
#include "quiz/FormSimVr.h"
#include "shell/FormsRegistry.h"
#include "shell/InstanceLock.h"
#include "shell/ProgramMain.h"
#include "simulators/FormSimCap.h"
#include "support/FakeSoundCue.h"
#include "video/FormVideo.h"

#include <QSysInfo>

#include <functional>
#include <stdexcept>

// The whole program, started in-process with every window registered.
class ProgramMainTest : public LoginTest {
protected:
    // GoogleTest builds a new fixture for each test, so this registration comes before the test
    // body, and a factory set there with setFactory() replaces the registered one.
    ProgramMainTest() { registerProgramForms(); }

    // Runs the program and leaves it through the login window's "Uscita" once it has started,
    // after `whileRunning`.
    int runAndQuit(const std::function<void()>& whileRunning = {}) {
        // Started before ProgramMain() but fires only once an event loop runs. The lambda may
        // capture locals by reference because this function does not return before the program has
        // ended.
        QTimer quitter;
        QObject::connect(&quitter, &QTimer::timeout, [&] {
            // Early ticks can find no login window, or one still starting; they do nothing and the
            // next tick looks again 20 ms later.
            if (liveForm<TFormLogin>() && liveForm<TFormLogin>()->isStarted()) {
                // Stopped first, since `whileRunning` may open a dialog with its own event loop,
                // where a further tick would enter this block again.
                quitter.stop();
                if (whileRunning)
                    whileRunning();
                // Counted before the exit click: once ProgramMain() has returned, the windows are
                // gone and the registry counts 0.
                startedForms = formsRegistry().createdCount();
                liveForm<TFormLogin>()->PpUscitaClick();
            }
        });
        quitter.start(20);
        return ProgramMain();
    }

    // Stays 0 when the login window never reports itself started.
    int startedForms = 0;
};

// The exam sheets of the other licence classes and the video window are made when first asked for.
constexpr int kMadeOnFirstUse = 7;

TEST_F(ProgramMainTest, RunsUntilUscitaAndLeavesTheDesktopAsItWas) {
    saveSettings();
    // Noted before the start, because the program sets a highlight colour of its own and has to
    // put this one back.
    const QColor highlight = display.fake.highlight;
    EXPECT_EQ(runAndQuit(), 0);
    EXPECT_EQ(startedForms, kLongLivedFormCount - kMadeOnFirstUse);
    EXPECT_EQ(formsRegistry().createdCount(), 0);
    EXPECT_EQ(liveForm<TFormLogin>(), nullptr);
    EXPECT_EQ(liveForm<TFormSimVr>(), nullptr);
    EXPECT_EQ(display.fake.highlight, highlight);
    EXPECT_EQ(display.fake.requests.last(), QStringLiteral("taskbar show"));
    EXPECT_TRUE(
        logHas(QStringLiteral(">STATUS: TFormLogin.PpUscitaClick() > Uscita dall'applicazione da popup login")));
    EXPECT_EQ(logLines().last(), QStringLiteral(">STOP:   TFormLogin.FormDestroy > End application."));
}

TEST_F(ProgramMainTest, RefusesAScreenOf120Dpi) {
    display.fake.dpi = 120;
    // Queued in advance, as the box opens and is answered inside ProgramMain().
    script.pushAnswer(QStringLiteral("Ok"));
    EXPECT_EQ(ProgramMain(), 0);
    // Fatal on failure, because first() below needs a non-empty list.
    ASSERT_EQ(script.shownDialogs().size(), 1);
    // It names what a Linux desktop offers.
    EXPECT_EQ(script.shownTexts().first(),
              QStringLiteral("È stata rilevata una dimensione dei font di sistema non compatibile: selezionare nelle "
                             "impostazioni dello schermo del desktop la scala \"100%\" (caratteri a 96 dpi).\nNon è "
                             "possibile avviare il programma, procedere prima con la modifica."));
    EXPECT_TRUE(logHas(QStringLiteral(
        ">ERRORE: program Vantorigo() - Dimensione caratteri nelle impostazioni di visualizzazione: 120 dpi.")));
    EXPECT_EQ(formsRegistry().createdCount(), 0);
    EXPECT_FALSE(display.fake.requests.contains(QStringLiteral("highlight #008000"))) << "no window was made";
}

TEST_F(ProgramMainTest, ASecondCopyIsRefusedWithThreeCues) {
    // Holds the lock until the test ends, so ProgramMain() finds it taken although both are in the
    // same process.
    InstanceLock first;
    ASSERT_TRUE(first.tryLock());
    EXPECT_EQ(ProgramMain(), 0);
    // The whole log is compared, so a refused copy may write no line besides this one.
    EXPECT_EQ(logLines(),
              QStringList({">ALERTS: program Vantorigo() > Impossibile avviare Vantorigo, è gia in esecuzione."}));
    EXPECT_EQ(testSoundCue().played, QStringList({"tone 440 25", "tone 440 25", "tone 440 25"}));
    EXPECT_TRUE(script.shownDialogs().isEmpty());
    EXPECT_EQ(formsRegistry().createdCount(), 0);
}

TEST_F(ProgramMainTest, TheLockOfACrashedCopyIsTakenOver) {
    QFile lock(InstanceLock::defaultFileName());
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    // A process number no process has.
    lock.write("2147483646\nVantorigo\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    // Closing flushes the text to disk before ProgramMain() looks at the file.
    lock.close();
    saveSettings();
    EXPECT_EQ(runAndQuit(), 0);
    EXPECT_EQ(startedForms, kLongLivedFormCount - kMadeOnFirstUse);
}

// The login window is on screen before the other windows are made behind it, with the skin read.
TEST_F(ProgramMainTest, AWindowThatCannotBeMadeEndsTheProgramWithAnError) {
    bool loginOnScreen = false;
    int skinPictures = 0;
    // Both values are read at the moment the menu window is due, since after the failure the
    // windows are destroyed. The throw then stands for a constructor that fails.
    formsRegistry().setFactory(ProgramForm::Menu, [&]() -> QWidget* {
        loginOnScreen = liveForm<TFormLogin>() && liveForm<TFormLogin>()->isVisible();
        skinPictures = JfPkgHost::instance()->UserImages()->Images()->Count();
        throw std::runtime_error("memoria esaurita");
    });
    script.pushAnswer(QStringLiteral("Ok"));
    // A failed initialisation gives 1, while the refusals for font size and for a second copy give
    // 0.
    EXPECT_EQ(ProgramMain(), 1);
    EXPECT_TRUE(loginOnScreen);
    EXPECT_GT(skinPictures, 0);
    EXPECT_EQ(script.shownTexts(), QStringList({"È avvenuto un errore durante l'inizializzazione dell'applicazione."}));
    // The exception carries only "memoria esaurita"; the class name in front is added on the way
    // to the log, so the line tells which window failed.
    EXPECT_TRUE(logHas(QStringLiteral(">ERRORE: program Vantorigo() - Errore di inizializzazione - Eccezione: "
                                      "TFormMenu: memoria esaurita")));
    EXPECT_EQ(formsRegistry().createdCount(), 0) << "the windows made before are gone again";
    EXPECT_EQ(liveForm<TFormLogin>(), nullptr);
    EXPECT_EQ(logLines().last(), QStringLiteral(">STOP:   TFormLogin.FormDestroy > End application."));
}

TEST_F(ProgramMainTest, AWindowMadeOnFirstUseIsMadeOnceAndGoesWithTheOthers) {
    saveSettings();
    // Compared as addresses only after the run, when the window is already destroyed; its name is
    // therefore copied while the program still runs.
    QWidget* first = nullptr;
    QWidget* second = nullptr;
    QString firstName;
    bool absentAtStart = false;
    EXPECT_EQ(runAndQuit([&] {
                  absentAtStart = liveForm<TFormSimCap>() == nullptr && liveForm<TFormVideo>() == nullptr;
                  first = finestraEsameDiProgramma(TFinestraEsame::FormSimCap);
                  second = finestraEsameDiProgramma(TFinestraEsame::FormSimCap);
                  firstName = first ? first->objectName() : QString();
              }),
              0);
    EXPECT_TRUE(absentAtStart);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(firstName, QStringLiteral("FormSimCap"));
    // Two requests for the same sheet add one window: with 7 left out at the start, the count is
    // the full number less 6.
    EXPECT_EQ(startedForms, kLongLivedFormCount - kMadeOnFirstUse + 1);
    EXPECT_EQ(formsRegistry().createdCount(), 0);
    EXPECT_EQ(liveForm<TFormSimCap>(), nullptr);
}

TEST_F(ProgramMainTest, ASheetThatCannotBeMadeOnFirstUseIsRefusedAndTheProgramGoesOn) {
    saveSettings();
    // OnFirstUse keeps this factory from running during the start, where an exception ends the
    // program with 1, as with the menu window.
    formsRegistry().setFactory(
        ProgramForm::SimCap, []() -> QWidget* { throw std::runtime_error("memoria esaurita"); },
        FormsRegistry::Creation::OnFirstUse);
    script.pushAnswer(QStringLiteral("Ok"));
    bool asked = false;
    QWidget* sheet = nullptr;
    EXPECT_EQ(runAndQuit([&] {
                  asked = true;
                  sheet = finestraEsameDiProgramma(TFinestraEsame::FormSimCap);
              }),
              0);
    // `sheet` begins as null, so the null check below proves something only if the request was
    // really made.
    EXPECT_TRUE(asked);
    EXPECT_EQ(sheet, nullptr);
    EXPECT_EQ(script.shownTexts(), QStringList({"Non è stato possibile aprire la scheda d'esame."}));
    EXPECT_TRUE(logHas(QStringLiteral(">ERRORE: FormsRegistry.ensure() - Errore di creazione della finestra - "
                                      "Eccezione: TFormSimCap: memoria esaurita")));
}

#include "core/Globals.h"
#include "core/StudentSession.h"
#include "quiz/FormArgomenti.h"
#include "quiz/FormMenu.h"
#include "quiz/FormSchedaEsame.h"
#include "quiz/FormSimVr.h"
#include "settings/Opzioni.h"
#include "shell/ProgramEnd.h"
#include "simulators/FNewSim.h"
#include "simulators/FSimCde.h"
#include "simulators/FSimCqc.h"
#include "simulators/FSimRev.h"
#include "simulators/FormCigSim.h"
#include "simulators/FormSimCap.h"
#include "support/DemoTreeFixture.h"
#include "support/TestEnvironment.h"
#include "widgets/MessageDialog.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeySequence>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// The whole road of an exam as the program runs it: the main menu chooses the exam, the mode's
// window runs its sheet, the sheet ends, and the result dialog, the menu and the quiz form follow,
// every box waiting for a person. Keys reach the program as a keyboard's do: each press and each
// release goes to the window that has the keyboard at that moment, through the platform's input,
// so a window a modal one blocks never sees it, and a key pressed in one window may be released in
// the next.
class ExamKeyBurstTest : public testing::TestWithParam<std::tuple<TModalitaQuiz, const char*>> {
protected:
    void SetUp() override {
        ResetGlobalsForTesting();
        ResetProgramEndForTesting();
        Opzioni = TOpzioni();
        Opzioni.Param_EDisplay.SetParameter(QStringLiteral("PImgsFormsFade"), QStringLiteral("Disabilitata"));
        Opzioni.Param_EDisplay.SetParameter(QStringLiteral("PEnableMenuInterno"), QStringLiteral("Disabilitata"));
        demoTree = std::make_unique<DemoTreeFixture>(folder);
        ASSERT_TRUE(demoTree->built()) << demoTree->error().toStdString();
        simVr = std::make_unique<TFormSimVr>();
        argomenti = std::make_unique<TFormArgomenti>();
        menu = std::make_unique<TFormMenu>();
        exams.push_back(std::make_unique<TFormSchedaEsame>());
        exams.push_back(std::make_unique<TFNewSim>());
        exams.push_back(std::make_unique<TFSimCde>());
        exams.push_back(std::make_unique<TFSimCqc>());
        exams.push_back(std::make_unique<TFSimRev>());
        exams.push_back(std::make_unique<TFormCigSim>());
        exams.push_back(std::make_unique<TFormSimCap>());
        simVr->Session().noticeDelays.refusedOnClient = -1;
        simVr->Session().noticeDelays.beforeRebuild = 1;
        OperateMode = omStandAlone;
    }
    void TearDown() override {
        exams.clear();
        menu.reset();
        argomenti.reset();
        simVr.reset();
        Opzioni = TOpzioni();
        ResetGlobalsForTesting();
        ResetProgramEndForTesting();
    }

    // Student `code` logged in on a fresh archive of `mode`, its exam in the older or newer layout.
    void login(int code, TModalitaQuiz mode, bool olderLayout) {
        Opzioni.Param_EBase.SetParameter(QStringLiteral("PNewStyleVerSimEs"), olderLayout
                                                                                  ? QStringLiteral("Versione 2016")
                                                                                  : QStringLiteral("Versione 2019"));
        studentSession().ModoQuiz = mode;
        studentSession().CodiceAllievo = code;
        ASSERT_TRUE(simVr->Session().CreaNuovoAllievo(code, mode));
        studentSession().ArchivioAllievoAperto = simVr->Session().ApriArchivioAllievo(code, true, mode);
        ASSERT_TRUE(studentSession().ArchivioAllievoAperto);
    }

    QWidget* examWindow() const {
        for (const auto& exam : exams)
            if (exam->isVisible())
                return exam.get();
        return nullptr;
    }

    static QString keyboardWindow() {
        const QWindow* keyboard = QGuiApplication::focusWindow();
        return keyboard ? keyboard->objectName() : QStringLiteral("none");
    }

    // A key event as the keyboard sends it: to the window with the keyboard, or lost without one.
    // Every event and every move of the keyboard goes on the trail, for a report.
    static inline QStringList trail;
    static void send(Qt::Key key, bool press) {
        QWindow* target = QGuiApplication::focusWindow();
        trail << QKeySequence(key).toString() + (press ? QStringLiteral(" down → ") : QStringLiteral(" up → ")) +
                     keyboardWindow();
        if (!target)
            return;
        press ? QTest::keyPress(target, key) : QTest::keyRelease(target, key);
    }
    static void type(Qt::Key key) {
        send(key, true);
        send(key, false);
    }

    // The keys' events `gapMs` apart from now, each on a timer of its own: a timer does not fire
    // again while its own handler waits in a window's loop, but the others go on firing in it.
    void burst(const QList<Qt::Key>& keys, int gapMs, const std::function<void()>& then) {
        int at = 0;
        for (Qt::Key key : keys)
            for (bool press : {true, false})
                QTimer::singleShot(at++ * gapMs, round.get(), [key, press] { send(key, press); });
        QTimer::singleShot(at * gapMs + kSettleMs, round.get(), then);
    }

    // What a person does to get out, one key at a time, looking at the window that waits: Esc on the
    // result dialog ("Uscita"), on the menu (log out) and on the quiz form (back to the menu), Return
    // on an exam sheet (the summary, then the end of the sheet) and on any other box (its first
    // button: the quiz form's "leave the practice?" is answered yes).
    void wayOut() {
        if (++steps > kMaxSteps)
            return;
        // The next look is planned first: the key below may open a window that waits in its loop.
        QTimer::singleShot(kStepMs, round.get(), [this] { wayOut(); });
        QWidget* waiting = QApplication::activeModalWidget();
        if (!waiting && simVr->isVisible())
            waiting = simVr.get();
        if (!waiting)
            return; // between two windows
        if (!waiting->isVisible() || waiting->windowOpacity() < 1.0)
            unseen << waiting->metaObject()->className();
        if (QGuiApplication::focusWindow() != waiting->window()->windowHandle()) {
            // A window that waits has the keyboard by the next look; without it, only the mouse
            // reaches it, and a click is what gives it the keyboard then.
            if (waiting == lastWithoutKeyboard) {
                withoutKeyboard << describeWithoutKeyboard(waiting);
                waiting->activateWindow();
            }
            lastWithoutKeyboard = waiting;
            return;
        }
        lastWithoutKeyboard = nullptr;
        if (waiting == simVr.get() || waiting == menu.get() || waiting->objectName() == QLatin1String("DialogoEsito"))
            type(Qt::Key_Escape);
        else
            type(Qt::Key_Return);
    }

    static QString describeWithoutKeyboard(QWidget* waiting) {
        auto* box = qobject_cast<MessageDialog*>(waiting);
        return QStringLiteral("%1%2 (keyboard: %3)")
            .arg(QLatin1String(waiting->metaObject()->className()),
                 box ? QStringLiteral(" \"%1\"").arg(box->plainText().section(QLatin1Char('\n'), 0, 0)) : QString(),
                 keyboardWindow());
    }

    // The windows on show, for a report.
    static QString onShow() {
        QStringList shown;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                shown << QStringLiteral("%1 \"%2\" opacity %3")
                             .arg(QLatin1String(w->metaObject()->className()), w->objectName(),
                                  QString::number(w->windowOpacity()));
        const QWidget* modal = QApplication::activeModalWidget();
        return shown.join(QStringLiteral(", ")) + QStringLiteral("; modal: ") +
               (modal ? QLatin1String(modal->metaObject()->className()) : QLatin1String("none")) +
               QStringLiteral("; keyboard: ") + keyboardWindow();
    }

    static constexpr int kSettleMs = 300;
    static constexpr int kStepMs = 40;
    static constexpr int kMaxSteps = 60;

    TestFolder folder;
    std::unique_ptr<DemoTreeFixture> demoTree;
    std::unique_ptr<TFormSimVr> simVr;
    std::unique_ptr<TFormArgomenti> argomenti;
    std::unique_ptr<TFormMenu> menu;
    std::vector<std::unique_ptr<QWidget>> exams;
    // The timers of one exam, gone with it.
    std::unique_ptr<QObject> round;
    int steps = 0;
    QStringList unseen;
    QStringList withoutKeyboard;
    QWidget* lastWithoutKeyboard = nullptr;
};

TEST_P(ExamKeyBurstTest, KeyBurstsAtTheEndOfASheetNeverLeaveTheProgramStuck) {
    const TModalitaQuiz mode = std::get<0>(GetParam());
    const char* const window = std::get<1>(GetParam());
    const bool older = QLatin1String(window) != QLatin1String("TFormSchedaEsame");
    struct Burst {
        const char* name;
        QList<Qt::Key> keys;
        int gapMs;
    };
    const Burst bursts[] = {
        {"Esc",
         {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Escape, Qt::Key_Escape, Qt::Key_Escape, Qt::Key_Escape,
          Qt::Key_Escape, Qt::Key_Escape},
         0},
        {"Esc, slower",
         {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Escape, Qt::Key_Escape, Qt::Key_Escape, Qt::Key_Escape,
          Qt::Key_Escape, Qt::Key_Escape},
         15},
        {"Return", {Qt::Key_Return, Qt::Key_Return, Qt::Key_Return, Qt::Key_Return, Qt::Key_Return, Qt::Key_Return}, 0},
        {"Return, then Esc as the review comes", {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Return, Qt::Key_Escape}, 50},
        {"Return and Esc",
         {Qt::Key_Return, Qt::Key_Return, Qt::Key_Escape, Qt::Key_Return, Qt::Key_Escape, Qt::Key_Return,
          Qt::Key_Escape, Qt::Key_Escape},
         5},
    };
    int code = 1;
    for (const Burst& b : bursts) {
        SCOPED_TRACE(b.name);
        login(code++, mode, older);
        round = std::make_unique<QObject>();
        steps = 0;
        unseen.clear();
        withoutKeyboard.clear();
        lastWithoutKeyboard = nullptr;
        bool sheetSeen = false;
        bool stuck = false;
        QString state;
        // The menu chooses the exam; once the sheet runs, the burst; then the way out.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (menu->isVisible() && !sheetSeen && QGuiApplication::focusWindow() == menu->windowHandle()) {
                type(Qt::Key_7);
                type(Qt::Key_Return);
            } else if (QWidget* exam = examWindow(); exam && !sheetSeen) {
                sheetSeen = true;
                EXPECT_STREQ(exam->metaObject()->className(), window);
                poll.stop();
                QTimer::singleShot(kSettleMs, round.get(), [&] { burst(b.keys, b.gapMs, [this] { wayOut(); }); });
            }
        });
        poll.start(20);
        trail.clear();
        QObject::connect(qApp, &QGuiApplication::focusWindowChanged, round.get(),
                         [] { trail << QStringLiteral("keyboard to ") + keyboardWindow(); });
        // A program that never gets back is ended, so that the test can say where it stood.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [&] {
            stuck = true;
            state = onShow();
            QCoreApplication::exit(1);
        });
        watchdog.start(30000);
        simVr->GotoMenuGenerale();
        // After "Correzione" the student is in the quiz form's review: the way out goes on from there
        // through the menu to the log out.
        const bool loggedOut = QTest::qWaitFor(
            [&] { return stuck || (!simVr->isVisible() && !QApplication::activeModalWidget()); }, 20000);
        watchdog.stop();
        poll.stop();
        round.reset();

        ASSERT_TRUE(sheetSeen) << onShow().toStdString();
        ASSERT_FALSE(stuck) << "stuck after " << steps << " steps of the way out: " << state.toStdString();
        EXPECT_TRUE(loggedOut) << onShow().toStdString();
        EXPECT_LE(steps, kMaxSteps) << onShow().toStdString();
        EXPECT_TRUE(withoutKeyboard.isEmpty())
            << "waiting without the keyboard: " << withoutKeyboard.join(QStringLiteral(", ")).toStdString()
            << "\nkeys and keyboard: " << trail.join(QStringLiteral(", ")).toStdString();
        EXPECT_TRUE(unseen.isEmpty()) << "waiting unseen: " << unseen.join(QStringLiteral(", ")).toStdString();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << onShow().toStdString();
        EXPECT_EQ(examWindow(), nullptr) << onShow().toStdString();
        EXPECT_FALSE(menu->isVisible());
    }
}

INSTANTIATE_TEST_SUITE_P(EveryExamWindow, ExamKeyBurstTest,
                         testing::Values(std::make_tuple(mqAuto, "TFormSchedaEsame"),
                                         std::make_tuple(mqAuto, "TFNewSim"), std::make_tuple(mqSuperC1, "TFSimCde"),
                                         std::make_tuple(mqOld3M, "TFSimCqc"), std::make_tuple(mqRevAm, "TFSimRev"),
                                         std::make_tuple(mqAm, "TFormCigSim"), std::make_tuple(mqCig, "TFormCigSim"),
                                         std::make_tuple(mqCapB, "TFormSimCap")),
                         [](const auto& info) {
                             return std::string(std::get<1>(info.param)) + "_" +
                                    enumName(std::get<0>(info.param)).toStdString();
                         });

} // namespace

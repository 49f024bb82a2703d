/*
 * Sends real mouse and key events to the quiz form's native window and checks which of them
 * arrive. The fixture logs in, shows the form with its menu button at a known place and hangs
 * recorders on both as event filters. Each test then compares the recorders, the button's clicks
 * or the count of comment unlocks with what the rules let through.
 */
#include "shell/LoginFixture.h"

#include "core/StudentSession.h"
#include "quiz/EngineForms.h"
#include "quiz/FormSimVr.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QSignalSpy>

// Counts what reaches a widget after the program-wide rules.
class Recorder : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        // Any button other than the right one counts as a left press.
        if (event->type() == QEvent::MouseButtonPress)
            static_cast<QMouseEvent*>(event)->button() == Qt::RightButton ? ++rightPresses : ++leftPresses;
        if (event->type() == QEvent::KeyPress)
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space ? ++spaces : ++otherKeys;
        // False lets the event go on to the widget, so recording does not change what the form
        // does.
        return false;
    }
    int leftPresses = 0;
    int rightPresses = 0;
    int spaces = 0;
    int otherKeys = 0;
};

class InputRulesTest : public LoginTest {
protected:
    InputRulesTest() {
        registerEngineForms();
        loginLinks().clickUnlockCommento = [this] { ++unlocks; };
        // The quiz form shows its top menus only when they are not reached through the main menu.
        saveSettings([] {
            Opzioni.Param_EDisplay.SetParameter(QStringLiteral("PEnableMenuInterno"), QStringLiteral("Disabilitata"));
        });
        startLogin();
        quiz.resize(400, 300);
        // Covers x 10 to 129 and y 10 to 39: the tests click (50, 25) to hit the button and (200,
        // 200) to miss it.
        quiz.MenuGenerale->setGeometry(10, 10, 120, 30);
        studentSession().ArchivioAllievoAperto =
            true; // the quiz form's menus answer only while a student's archive is open
        quiz.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&quiz));
        quiz.installEventFilter(&onQuiz);
        quiz.MenuGenerale->installEventFilter(&onButton);
    }

    TFormSimVr quiz;
    Recorder onQuiz;
    Recorder onButton;
    int unlocks = 0;
};

TEST_F(InputRulesTest, LeftClicksReleaseCommentsAndRightPressesGoNowhere) {
    QTest::mouseClick(quiz.windowHandle(), Qt::LeftButton, {}, QPoint(200, 200));
    QTest::mouseClick(quiz.windowHandle(), Qt::RightButton, {}, QPoint(200, 200));
    EXPECT_EQ(unlocks, 1) << "once per click, however many widgets the press travels through";
    EXPECT_EQ(onQuiz.leftPresses, 1);
    EXPECT_EQ(onQuiz.rightPresses, 0);
}

TEST_F(InputRulesTest, TheStickEditionLocksTheQuizMenuButtons) {
    QSignalSpy clicks(quiz.MenuGenerale, &QPushButton::clicked);
    OperateMode = omCustomKey;
    QTest::mouseClick(quiz.windowHandle(), Qt::LeftButton, {}, QPoint(50, 25));
    EXPECT_EQ(clicks.count(), 0);
    // The same click in another mode has to work, which shows that the mode blocked the first one
    // and not a missed position.
    OperateMode = omStandAlone;
    QTest::mouseClick(quiz.windowHandle(), Qt::LeftButton, {}, QPoint(50, 25));
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(InputRulesTest, TheSpaceBarNeverReachesTheQuizFormItself) {
    quiz.setFocusPolicy(Qt::StrongFocus);
    quiz.activateWindow();
    quiz.setFocus();
    // Activation is asynchronous, and keys sent before the form has the focus would prove nothing.
    ASSERT_TRUE(waitFor([&] { return quiz.hasFocus(); }));
    QTest::keyClick(quiz.windowHandle(), Qt::Key_Space);
    // The letter is the control: its arrival shows that keys do reach the form, so the zero count
    // for the space bar means something.
    QTest::keyClick(quiz.windowHandle(), Qt::Key_A);
    EXPECT_EQ(onQuiz.spaces, 0);
    EXPECT_EQ(onQuiz.otherKeys, 1);
}

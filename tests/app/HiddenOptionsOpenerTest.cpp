// The teacher's hidden way into the options from the main menu: the right button let go on
// "Opzioni" with Ctrl and Alt held, in the home and stick editions only.
#include "shell/LoginFixture.h"

#include "options/FormOpzioni.h"
#include "quiz/FormMenu.h"
#include "support/DemoTreeFixture.h"
#include "support/FakeInput.h"

#include <QMouseEvent>
#include <QPushButton>

#include <memory>

namespace {

class HiddenOptionsOpenerTest : public LoginTest {
protected:
    void SetUp() override {
        demoTree = std::make_unique<DemoTreeFixture>(demoFolder);
        ASSERT_TRUE(demoTree->built()) << demoTree->error().toStdString();
        saveSettings(); // with every log line kept
        Opzioni.RW_Opzioni(ofmRead, QStringLiteral("test"));
        options = std::make_unique<TFormOpzioni>();
        menu = std::make_unique<TFormMenu>();
    }

    // Lets the right button go on "Opzioni"; true when the options window came up meanwhile (it
    // is closed again at once).
    bool releaseRightOnOpzioni() {
        bool shown = false;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (options->isVisible()) {
                shown = true;
                options->close();
            }
        });
        closer.start(10);
        const QPointF at(5, 5);
        QMouseEvent release(QEvent::MouseButtonRelease, at, menu->BtOpzioni->mapToGlobal(at), Qt::RightButton,
                            Qt::NoButton, input.fake.modifiers);
        QCoreApplication::sendEvent(menu->BtOpzioni, &release);
        return shown;
    }

    TestFolder demoFolder;
    std::unique_ptr<DemoTreeFixture> demoTree;
    ScopedFake<FakeInput, platform::setInput> input;
    std::unique_ptr<TFormOpzioni> options;
    std::unique_ptr<TFormMenu> menu;
};

TEST_F(HiddenOptionsOpenerTest, OpensTheOptionsOnlyWithCtrlAltInTheHomeAndStickEditions) {
    struct Case {
        TOperateModes mode;
        Qt::KeyboardModifiers held;
        bool opens;
    };
    const Case cases[] = {
        {omCustomKey, Qt::ControlModifier | Qt::AltModifier, true},
        {omVtHome, Qt::ControlModifier | Qt::AltModifier, true},
        {omCustomKey, Qt::ControlModifier, false},
        {omCustomKey, Qt::NoModifier, false},
        {omStandAlone, Qt::ControlModifier | Qt::AltModifier, false},
    };
    for (const Case& c : cases) {
        OperateMode = c.mode;
        input.fake.modifiers = c.held;
        EXPECT_EQ(releaseRightOnOpzioni(), c.opens) << enumName(c.mode).toStdString() << " " << int(c.held);
    }
    EXPECT_EQ(logCount(QStringLiteral(">STATUS: TFormMenu.BtOpzioniMouseUp() > Opzioni insegnante dal menu")), 2);
}

} // namespace

#include "widgets/KeyOwnership.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// A window that writes down the keys that reach it: "+V" down, "-V" up, "*" a repeat.
class KeyLog : public QWidget {
public:
    QStringList keys;

protected:
    void keyPressEvent(QKeyEvent* event) override { note(event, QStringLiteral("+")); }
    void keyReleaseEvent(QKeyEvent* event) override { note(event, QStringLiteral("-")); }

private:
    void note(const QKeyEvent* event, const QString& sign) {
        keys << (event->isAutoRepeat() ? QStringLiteral("*") : QString()) + sign +
                    QKeySequence(event->key()).toString();
    }
};

// A key event as the keyboard sends it: through the window's platform window.
void keyboard(QWidget* window, QEvent::Type type, Qt::Key key, bool repeat = false) {
    qt_handleKeyEvent(window->windowHandle(), type, key, Qt::NoModifier, QString(), repeat);
    QCoreApplication::processEvents();
}

class KeyOwnershipTest : public testing::Test {
protected:
    void SetUp() override {
        // The program's rule, as its start installs it; a second installation changes nothing.
        installKeyOwnership();
        installKeyOwnership();
        for (KeyLog* w : {&box, &under}) {
            w->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        }
    }
    KeyLog box;
    KeyLog under;
};

TEST_F(KeyOwnershipTest, AKeyPressedInOneWindowActsInNoOther) {
    // Pressed on a box that closes on it; held, repeated and released over the window under it.
    keyboard(&box, QEvent::KeyPress, Qt::Key_Return);
    box.hide();
    keyboard(&under, QEvent::KeyRelease, Qt::Key_Return, true);
    keyboard(&under, QEvent::KeyPress, Qt::Key_Return, true);
    keyboard(&under, QEvent::KeyRelease, Qt::Key_Return);
    EXPECT_EQ(box.keys, QStringList{"+Return"});
    EXPECT_EQ(under.keys, QStringList{});

    // The next key is the window's own, repeats included.
    keyboard(&under, QEvent::KeyPress, Qt::Key_Return);
    keyboard(&under, QEvent::KeyRelease, Qt::Key_Return, true);
    keyboard(&under, QEvent::KeyPress, Qt::Key_Return, true);
    keyboard(&under, QEvent::KeyRelease, Qt::Key_Return);
    EXPECT_EQ(under.keys, (QStringList{"+Return", "*-Return", "*+Return", "-Return"}));
}

TEST_F(KeyOwnershipTest, AReleaseWithoutItsPressIsDroppedAndOtherKeysGoOn) {
    keyboard(&under, QEvent::KeyRelease, Qt::Key_Escape); // went down before the program saw it
    keyboard(&under, QEvent::KeyPress, Qt::Key_V);
    keyboard(&box, QEvent::KeyPress, Qt::Key_F); // another key, another window: each keeps its own
    keyboard(&under, QEvent::KeyRelease, Qt::Key_V);
    keyboard(&box, QEvent::KeyRelease, Qt::Key_F);
    EXPECT_EQ(under.keys, (QStringList{"+V", "-V"}));
    EXPECT_EQ(box.keys, (QStringList{"+F", "-F"}));
    // Released once, a key is nobody's until it goes down again.
    keyboard(&under, QEvent::KeyRelease, Qt::Key_V);
    EXPECT_EQ(under.keys.size(), 2);
}

// Windows that hand keys to one another send them to a widget, past the platform's windows.
TEST_F(KeyOwnershipTest, KeysHandedToAWidgetPass) {
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&under, &release);
    EXPECT_EQ(under.keys, QStringList{"-Esc"});
}

} // namespace

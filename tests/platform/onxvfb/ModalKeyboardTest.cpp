#include "platform/ModalFocus.h"

#include <QGuiApplication>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// The X header comes last: its macros would break Qt's and the test framework's headers.
#include <X11/Xlib.h>

namespace {

// A second client of the display: it sees what the program asks of the display about a window.
class Watcher {
public:
    Watcher() : m_display(XOpenDisplay(nullptr), XCloseDisplay) {}
    ::Display* display() const { return m_display.get(); }

    void watch(WId window) {
        XSelectInput(display(), window, PropertyChangeMask | StructureNotifyMask | FocusChangeMask);
        XSync(display(), False);
    }

    // How often the program set the time of the user's last action on the window after its mapping:
    // the toolkit sets it each time it gives the window the keyboard.
    int keyboardGivingsAfterMap() {
        const Atom userTime = XInternAtom(display(), "_NET_WM_USER_TIME", False);
        XSync(display(), False);
        while (XPending(display())) {
            XEvent event;
            XNextEvent(display(), &event);
            if (event.type == MapNotify)
                m_mapped = true;
            else if (event.type == PropertyNotify && event.xproperty.atom == userTime && m_mapped)
                ++m_givings;
        }
        return m_givings;
    }

    WId keyboardWindow() const {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(display(), &focus, &revert);
        return focus;
    }

private:
    std::unique_ptr<::Display, int (*)(::Display*)> m_display;
    bool m_mapped = false;
    int m_givings = 0;
};

bool waitFor(const std::function<bool()>& condition) {
    return QTest::qWaitFor(condition, 5000);
}

} // namespace

// A modal window shown over the window that has the keyboard takes it, and is given it once: the
// window beneath, blocked, does not have it given again. When the keyboard then goes to another
// program, the program hears of it as before.
TEST(ModalKeyboardTest, AModalWindowTakesTheKeyboardOnceAndLetsItGo) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    platform::installModalFocusHandOver();
    Watcher watcher;
    ASSERT_NE(watcher.display(), nullptr);

    QWindow beneath;
    beneath.setGeometry(0, 0, 600, 400);
    beneath.show();
    beneath.requestActivate();
    ASSERT_TRUE(waitFor([&] { return QGuiApplication::focusWindow() == &beneath; }));

    QWindow modal;
    modal.setGeometry(100, 100, 300, 200);
    modal.setModality(Qt::ApplicationModal);
    modal.create();
    watcher.watch(modal.winId());
    modal.show();
    ASSERT_TRUE(waitFor([&] { return QGuiApplication::focusWindow() == &modal; }));
    EXPECT_EQ(watcher.keyboardWindow(), modal.winId());
    QTest::qWait(300);
    EXPECT_EQ(watcher.keyboardGivingsAfterMap(), 1);
    EXPECT_EQ(watcher.keyboardWindow(), modal.winId()) << "nothing took the keyboard back";
    EXPECT_EQ(QGuiApplication::focusWindow(), &modal);

    // Another program's window takes the keyboard.
    ::Display* other = watcher.display();
    const Window elsewhere = XCreateSimpleWindow(other, DefaultRootWindow(other), 700, 100, 100, 100, 0, 0, 0);
    XSelectInput(other, elsewhere, StructureNotifyMask);
    XMapWindow(other, elsewhere);
    XSync(other, False);
    XEvent event{};
    do
        XNextEvent(other, &event);
    while (event.type != MapNotify || event.xmap.window != elsewhere);
    XSetInputFocus(other, elsewhere, RevertToParent, CurrentTime);
    XSync(other, False);
    EXPECT_TRUE(waitFor([] { return QGuiApplication::focusWindow() == nullptr; }))
        << "the program knows it no longer has the keyboard";
    XDestroyWindow(other, elsewhere);
    XSync(other, False);
}

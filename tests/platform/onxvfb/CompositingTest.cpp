#include "platform/Compositing.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>

#include <gtest/gtest.h>

// The X header comes last: its macros would break Qt's and the test framework's headers.
#include <X11/Xlib.h>

namespace {

// A client of the display of its own that takes the compositing manager's selection, as a manager
// does when it starts, and leaves it as one does when it ends (its window goes).
class ManagerStandIn {
public:
    ManagerStandIn() : m_display(XOpenDisplay(nullptr)) {}
    ~ManagerStandIn() {
        if (m_display)
            XCloseDisplay(m_display);
    }
    ManagerStandIn(const ManagerStandIn&) = delete;
    ManagerStandIn& operator=(const ManagerStandIn&) = delete;

    bool start() {
        if (!m_display)
            return false;
        const Atom selection = XInternAtom(m_display, "_NET_WM_CM_S0", False);
        m_window = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 1, 1, 0, 0, 0);
        XSetSelectionOwner(m_display, selection, m_window, CurrentTime);
        XSync(m_display, False);
        return XGetSelectionOwner(m_display, selection) == m_window;
    }
    void end() {
        XDestroyWindow(m_display, m_window);
        XSync(m_display, False);
    }

private:
    Display* m_display;
    Window m_window = None;
};

// Lets the display's events in until the answer is `expected`; the notice of a change may take a
// while on a loaded machine, never this long.
bool answerBecomes(bool expected) {
    const QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (platform::windowTranslucency() == expected)
            return true;
    }
    return false;
}

// The answer is kept between showings, so it must follow a manager that starts or ends meanwhile:
// a kept "no" would show a window's see-through corners black, a kept "yes" would leave them uncut.
TEST(CompositingTest, TheAnswerFollowsAManagerThatStartsAndEnds) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    EXPECT_FALSE(platform::windowTranslucency());
    ManagerStandIn manager;
    ASSERT_TRUE(manager.start());
    EXPECT_TRUE(answerBecomes(true)) << "a manager that starts";
    manager.end();
    EXPECT_TRUE(answerBecomes(false)) << "a manager that ends";
    ManagerStandIn another;
    ASSERT_TRUE(another.start());
    EXPECT_TRUE(answerBecomes(true)) << "another manager that starts";
}

} // namespace

#include "widgets/CloseRequest.h"
#include "support/DesktopClose.h"

#include <QCoreApplication>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A window whose way out the test names: it counts how often it ran, and closes the window when
// the test lets it.
struct RoutedWindow {
    QWidget window;
    int wayOuts = 0;
    bool wayOutCloses = false;

    RoutedWindow() {
        routeCloseRequests(&window, [this] {
            ++wayOuts;
            if (wayOutCloses)
                window.close();
        });
        window.show();
    }
};

TEST(CloseRequestTest, ARequestFromTheDesktopRunsTheWayOutOnceAndOnlyIt) {
    RoutedWindow routed;
    EXPECT_FALSE(closeFromDesktop(&routed.window));
    EXPECT_FALSE(closeFromDesktop(&routed.window)); // a second click before the first was answered
    EXPECT_TRUE(routed.window.isVisible());
    EXPECT_EQ(routed.wayOuts, 0) << "answered from the event loop, not inside the request";
    QCoreApplication::processEvents();
    EXPECT_EQ(routed.wayOuts, 1);
    EXPECT_TRUE(routed.window.isVisible());

    // A way out that closes the window does close it.
    routed.wayOutCloses = true;
    EXPECT_FALSE(closeFromDesktop(&routed.window));
    QCoreApplication::processEvents();
    EXPECT_EQ(routed.wayOuts, 2);
    EXPECT_FALSE(routed.window.isVisible());
}

TEST(CloseRequestTest, TheWindowsOwnCloseIsNoRequest) {
    RoutedWindow routed;
    EXPECT_TRUE(routed.window.close());
    QCoreApplication::processEvents();
    EXPECT_FALSE(routed.window.isVisible());
    EXPECT_EQ(routed.wayOuts, 0);
}

TEST(CloseRequestTest, AWindowWithoutARouteClosesOnRequest) {
    QWidget plain;
    plain.show();
    EXPECT_TRUE(closeFromDesktop(&plain));
    EXPECT_FALSE(plain.isVisible());
}

} // namespace

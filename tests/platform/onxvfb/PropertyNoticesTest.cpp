#include "platform/PropertyNotices.h"

#include <QGuiApplication>
#include <QWindow>

#include <gtest/gtest.h>

// The X header comes last: its macros would break Qt's and the test framework's headers.
#include <X11/Xlib.h>

namespace {

long eventMaskOf(const QWindow& window) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    XWindowAttributes attributes;
    if (!x11 || !XGetWindowAttributes(x11->display(), window.winId(), &attributes))
        return -1;
    return attributes.your_event_mask;
}

} // namespace

// Only the notices of property changes stop: a window that no longer heard of its exposure, size
// or focus would never be painted, laid out or typed in.
TEST(PropertyNoticesTest, OnlyThePropertyNoticesOfThatWindowStop) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QWindow quiet;
    QWindow other;
    quiet.create();
    other.create();
    const long before = eventMaskOf(quiet);
    ASSERT_NE(before, -1);
    ASSERT_TRUE(before & PropertyChangeMask) << "the toolkit hears of property changes";

    platform::stopPropertyNotices(&quiet);
    EXPECT_EQ(eventMaskOf(quiet), before & ~PropertyChangeMask);
    EXPECT_EQ(eventMaskOf(other), before);

    QWindow notMade;
    platform::stopPropertyNotices(&notMade);
    platform::stopPropertyNotices(nullptr);
    EXPECT_EQ(notMade.handle(), nullptr) << "a window not made on the display is left alone";
}

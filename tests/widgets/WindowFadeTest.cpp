#include "platform/Compositing.h"
#include "widgets/WindowFade.h"

#include <QElapsedTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class WindowFade : public testing::Test {
protected:
    void TearDown() override {
        setFadeStepObserver(nullptr);
        platform::setWindowTranslucencyForTesting(-1);
    }
};

// A fade keeps the length its steps give it (51 steps of 8 ms) but shows them by the clock, a
// frame at most every display refresh, and ends at exactly its last value.
TEST_F(WindowFade, KeepsItsLengthInAFrameEveryDisplayRefresh) {
    platform::setWindowTranslucencyForTesting(1);
    QWidget window;
    window.show();
    int frames = 0;
    setFadeStepObserver([&](QWidget* faded) { frames += faded == &window; });
    QElapsedTimer clock;
    clock.start();
    fadeWindow(&window, 0, 255, 5, 8);
    const qint64 elapsed = clock.elapsed();
    EXPECT_GE(elapsed, 51 * 8);
    EXPECT_GE(frames, 1);
    EXPECT_LE(frames, elapsed / 16 + 2) << "in " << elapsed << " ms";
    EXPECT_DOUBLE_EQ(window.windowOpacity(), 1.0);
}

// Where the display cannot show a window's opacity a fade would be a wait with nothing to see:
// the window takes its last value at once, without a step.
TEST_F(WindowFade, IsSkippedWhereTheDisplayShowsNoOpacity) {
    platform::setWindowTranslucencyForTesting(0);
    EXPECT_FALSE(fadesShown());
    QWidget window;
    window.show();
    int frames = 0;
    setFadeStepObserver([&](QWidget*) { ++frames; });
    for (const auto& [from, to] : {std::pair{0, 255}, std::pair{255, 0}}) {
        QElapsedTimer clock;
        clock.start();
        fadeWindow(&window, from, to, 1, 1000);
        EXPECT_LT(clock.elapsed(), 1000) << "a step of the fade was waited for";
        EXPECT_DOUBLE_EQ(window.windowOpacity(), to / 255.0);
    }
    EXPECT_EQ(frames, 0);
}

} // namespace

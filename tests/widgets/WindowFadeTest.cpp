#include "widgets/WindowFade.h"

#include <QElapsedTimer>
#include <QWidget>

#include <gtest/gtest.h>

// A fade keeps the length its steps give it (51 steps of 8 ms) but shows them by the clock, a
// frame at most every display refresh, and ends at exactly its last value.
TEST(WindowFade, KeepsItsLengthInAFrameEveryDisplayRefresh) {
    QWidget window;
    window.show();
    int frames = 0;
    setFadeStepObserver([&](QWidget* faded) { frames += faded == &window; });
    QElapsedTimer clock;
    clock.start();
    fadeWindow(&window, 0, 255, 5, 8);
    const qint64 elapsed = clock.elapsed();
    setFadeStepObserver(nullptr);
    EXPECT_GE(elapsed, 51 * 8);
    EXPECT_GE(frames, 1);
    EXPECT_LE(frames, elapsed / 16 + 2) << "in " << elapsed << " ms";
    EXPECT_DOUBLE_EQ(window.windowOpacity(), 1.0);
}

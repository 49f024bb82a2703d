#include "platform/TerminationSignals.h"

#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

namespace {

constexpr int kGraceMs = 300;

// Each case runs in a process of its own: the watchdog ends the whole process.
class TerminationSignalsDeathTest : public testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(TerminationSignalsDeathTest, AWindowThreadThatNeverAnswersStillEndsSoonAfterEverySignal) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        EXPECT_EXIT(
            {
                platform::onTerminationSignals([](int) {}, kGraceMs);
                ::raise(signal);
                // Stuck in a call that never returns to the event loop (as in a media library's lock).
                std::this_thread::sleep_for(std::chrono::seconds(20));
                std::_Exit(0);
            },
            testing::ExitedWithCode(128 + signal), "non ha risposto al segnale di chiusura")
            << platform::terminationSignalName(signal);
    }
}

TEST_F(TerminationSignalsDeathTest, AnAnsweredSignalIsLeftToTheOrderlyEnd) {
    EXPECT_EXIT(
        {
            int heard = 0;
            platform::onTerminationSignals([&heard](int) { ++heard; }, kGraceMs);
            ::raise(SIGTERM);
            // The handler ran; the orderly end may take longer than the grace to finish.
            QTest::qWait(4 * kGraceMs);
            std::_Exit(heard == 1 ? 7 : 1);
        },
        testing::ExitedWithCode(7), "");
}

} // namespace

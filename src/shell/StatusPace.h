#pragma once

#include <QtGlobal>

#include <optional>

// Whether a message of the status line must reach the screen before its caller goes on. The steps
// of an operation run without the event loop, so a message only scheduled waits until the loop runs
// again; but each message painted at once is a picture sent to the screen and waited for, and
// the messages of a quick login follow each other within a frame, where nobody could read them.
// So a message is painted at once when the line has not been for a frame: the first message of an
// operation always is, and so is one after a long step. One that comes sooner leaves the one before
// it on the screen until the next paint. Times are the platform clock's ticks.
class StatusPace {
public:
    // A frame of a 60 Hz screen, rounded down.
    static constexpr qint64 kFrameMs = 16;

    // `cleared`: the line is emptied, as a window opens over it: nothing to read, never at once.
    // `delayed`: the message stands for a while and then clears itself: always at once.
    bool paintNow(bool cleared, bool delayed);

private:
    std::optional<qint64> m_lastPaintedAtOnce;
};

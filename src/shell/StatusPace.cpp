/*
 * Compares the clock with the last immediate paint; only a true answer moves that mark, so
 * held-back messages never prolong the wait.
 */
#include "shell/StatusPace.h"

#include "platform/Clock.h"

bool StatusPace::paintNow(bool cleared, bool delayed) {
    if (cleared)
        return false;
    const qint64 now = platform::clock().tickCount();
    if (!delayed && m_lastPaintedAtOnce && now - *m_lastPaintedAtOnce < kFrameMs)
        return false;
    m_lastPaintedAtOnce = now;
    return true;
}

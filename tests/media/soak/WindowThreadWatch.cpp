/*
 * Measures how long the window thread goes without running its timer. The timer stores the time of
 * each beat, and the watcher thread compares it with a steady clock every 20 ms, sharing the
 * values only through atomics.
 */
#include "WindowThreadWatch.h"

#include <chrono>

WindowThreadWatch::WindowThreadWatch(int limitMs) : m_limitMs(limitMs), m_lastBeatMs(nowMs()) {
    m_beat.setInterval(50);
    QObject::connect(&m_beat, &QTimer::timeout, [this] { m_lastBeatMs = nowMs(); });
    m_beat.start();
    m_watcher = std::thread([this] { watch(); });
}

WindowThreadWatch::~WindowThreadWatch() {
    // Must come before the join, or the loop in watch() would never end.
    m_stopping = true;
    m_watcher.join();
}

qint64 WindowThreadWatch::nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void WindowThreadWatch::watch() {
    bool inStall = false;
    while (!m_stopping) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const qint64 gap = nowMs() - m_lastBeatMs;
        if (gap > m_longestGapMs)
            m_longestGapMs = gap;
        if (gap > m_limitMs && !inStall)
            ++m_stalls;
        inStall = gap > m_limitMs;
    }
}

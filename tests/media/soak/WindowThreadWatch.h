#pragma once

#include <QTimer>

#include <atomic>
#include <thread>

// Watches from a thread of its own that the window thread answers: a timer there marks every
// beat, and a gap longer than the limit counts as one stall however long it lasts.
class WindowThreadWatch final {
public:
    explicit WindowThreadWatch(int limitMs);
    ~WindowThreadWatch();
    WindowThreadWatch(const WindowThreadWatch&) = delete;
    WindowThreadWatch& operator=(const WindowThreadWatch&) = delete;

    int stalls() const { return m_stalls; }
    qint64 longestGapMs() const { return m_longestGapMs; }

private:
    static qint64 nowMs();
    void watch();

    const int m_limitMs;
    QTimer m_beat;
    std::atomic<qint64> m_lastBeatMs;
    std::atomic<qint64> m_longestGapMs{0};
    std::atomic<int> m_stalls{0};
    std::atomic<bool> m_stopping{false};
    std::thread m_watcher;
};

/*
 * Answers clock() with the installed clock or, when there is none, with a system clock whose ticks
 * count from its first use.
 */
#include "platform/Clock.h"

#include <QElapsedTimer>

namespace platform {

namespace {

class SystemClock final : public Clock {
public:
    SystemClock() { m_timer.start(); }
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    qint64 tickCount() const override { return m_timer.elapsed(); }

private:
    QElapsedTimer m_timer;
};

Clock*& currentClock() {
    static Clock* c = nullptr;
    return c;
}

} // namespace

Clock& clock() {
    static SystemClock system;
    return currentClock() ? *currentClock() : system;
}

// Stores the pointer alone: the caller keeps the clock alive while it is installed.
void setClock(Clock* c) {
    currentClock() = c;
}

} // namespace platform

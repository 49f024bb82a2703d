#pragma once

#include "platform/Clock.h"

// A clock that stands still until told to move.
class FakeClock final : public platform::Clock {
public:
    explicit FakeClock(QDateTime start = QDateTime(QDate(2026, 3, 15), QTime(10, 0))) : m_now(std::move(start)) {}
    QDateTime now() const override { return m_now; }
    qint64 tickCount() const override { return m_ticks; }

    void set(const QDateTime& t) { m_now = t; }
    void advanceMs(qint64 ms) {
        m_now = m_now.addMSecs(ms);
        m_ticks += ms;
    }

private:
    QDateTime m_now;
    qint64 m_ticks = 0;
};

// Installs a FakeClock for the lifetime of the object.
class ScopedFakeClock {
public:
    explicit ScopedFakeClock(QDateTime start = QDateTime(QDate(2026, 3, 15), QTime(10, 0))) : clock(std::move(start)) {
        platform::setClock(&clock);
    }
    ~ScopedFakeClock() { platform::setClock(nullptr); }
    FakeClock clock;
};

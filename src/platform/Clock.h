#pragma once

#include <QDateTime>

namespace platform {

// Wall clock and monotonic tick count, injectable so that countdowns, daily files and
// "six months ago" can be tested without waiting.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;      // local time
    virtual qint64 tickCount() const = 0;   // milliseconds since an arbitrary start, never decreasing
};

Clock& clock();
void setClock(Clock* clock); // nullptr: the system clock again

} // namespace platform

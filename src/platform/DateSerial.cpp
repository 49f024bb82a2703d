/*
 * Converts between local date-times and day serials, with the whole part as the date and the size
 * of the fraction as the time of day.
 */
#include "platform/DateSerial.h"

#include <cmath>

namespace platform {

namespace {
const QDate kEpoch(1899, 12, 30);
constexpr double kMsPerDay = 86400000.0;
} // namespace

double toSerial(const QDate& date) { return static_cast<double>(kEpoch.daysTo(date)); }

double toSerial(const QDateTime& dateTime) {
    const double days = static_cast<double>(kEpoch.daysTo(dateTime.date()));
    const double fraction = dateTime.time().msecsSinceStartOfDay() / kMsPerDay;
    return days >= 0 ? days + fraction : days - fraction;
}

QDateTime fromSerial(double serial) {
    // NaN and infinities have no whole day to convert, so they give an invalid QDateTime.
    if (!std::isfinite(serial))
        return {};
    double whole = std::trunc(serial);
    double fraction = std::fabs(serial - whole);
    // Rounded, not cut, because most times have no exact binary fraction: 0.25 gives 21600000 ms,
    // 06:00.
    qint64 ms = std::llround(fraction * kMsPerDay);
    if (ms >= static_cast<qint64>(kMsPerDay)) {
        ms = 0;
        whole += serial >= 0 ? 1 : -1;
    }
    const QDate date = kEpoch.addDays(static_cast<qint64>(whole));
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
}

} // namespace platform

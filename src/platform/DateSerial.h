#pragma once

#include <QDateTime>

namespace platform {

// The platform's date-time serial: days since 1899-12-30 as a double, the time of day as the
// fraction. Before the epoch the fraction still counts forward from midnight (-1.25 is
// 1899-12-29 06:00), as the stored files expect. Local time, no time zone.
double toSerial(const QDateTime& dateTime);
double toSerial(const QDate& date);
QDateTime fromSerial(double serial);

} // namespace platform

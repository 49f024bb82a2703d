#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// What the real implementations of the facilities were asked to do while the platform ran in
// safe mode: each request is logged and kept here instead of acting on the machine, so a demo
// run can be followed in the log and a test can check that nothing was executed.
// Entries read "<facility>: <request>", e.g. "Power: spegnimento".
void recordSafeModeRequest(const QString& facility, const QString& request);
QStringList safeModeRequests();
void clearSafeModeRequests();

} // namespace platform

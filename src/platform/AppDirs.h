#pragma once

#include <QString>

namespace platform {

// The folder of the running executable with a trailing "/": the program folder, home of the
// settings file and of the "ErrorLog" folder. Tests point it at a temporary folder.
QString executableDir();
QString executablePath();
void setExecutablePathForTesting(const QString& path); // empty: the real executable again

} // namespace platform

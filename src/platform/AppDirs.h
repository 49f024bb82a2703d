#pragma once

#include <QString>

namespace platform {

// The folder of the running executable with a trailing "/": the program folder, home of the
// settings file and of the "ErrorLog" folder. Tests point it at a temporary folder.
QString executableDir();
QString executablePath();
void setExecutablePathForTesting(const QString& path); // empty: the real executable again

// The installed launcher that started this program and starts it again (the desktop's autostart,
// the restart after an update): it names itself in VANTORIGO_LAUNCHER before it runs the program
// from the station's program folder. Empty when the program was started some other way or the
// launcher named is not an executable file.
QString launcherPath();

// What the desktop runs to start this program at login: the launcher when there is one, else the
// program itself.
QString startCommand();

} // namespace platform

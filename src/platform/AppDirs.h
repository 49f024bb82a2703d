#pragma once

#include <QString>

namespace platform {

// The running executable and its folder (with a trailing "/"): the program's own files, read-only
// when installed; what a stick and the build comparisons take. Tests point it at a temporary
// folder.
QString executableDir();
QString executablePath();
void setExecutablePathForTesting(const QString& path); // empty: the real executable again

// The folder of the program's run-time modules: the package's module folder when installed, else
// the executable's folder (with a trailing "/").
QString moduleDir();

// The station's program folder (with a trailing "/"), home of the settings file, the "ErrorLog"
// folder and the files a school keeps beside its program: VANTORIGO_STATION when the launcher
// names one (an absolute folder), else the executable's folder, as on a stick or in the demo.
QString programFolder();
// The program's name in that folder ("<folder>/Vantorigo"), which names its settings files.
QString programInFolder();

// The installed launcher that started this program and starts it again (the desktop's autostart,
// the restart after an update): it names itself in VANTORIGO_LAUNCHER before it runs the program.
// Empty when the program was started some other way or the launcher named is not an executable
// file.
QString launcherPath();

// What the desktop runs to start this program at login: the launcher when there is one, else the
// program itself.
QString startCommand();

} // namespace platform

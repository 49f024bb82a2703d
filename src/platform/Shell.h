#pragma once

#include <QString>

namespace platform {

// Starting an update installer the way the desktop opens a file: an executable file runs in its
// own folder, anything else goes to the desktop's handler for its type (xdg-open).
// Real mode only; recorded in safe mode.
class Shell {
public:
    virtual ~Shell() = default;
    // True when the installer was started.
    virtual bool runInstaller(const QString& fileName) = 0;
};

Shell& shell();
void setShell(Shell* shell); // nullptr: the real one again

} // namespace platform

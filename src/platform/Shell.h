#pragma once

#include <QString>

namespace platform {

// Starting an update installer. A Debian package goes to the system's package installer behind
// the desktop's privilege prompt, once this program has ended (platform/InstallerPackage.h); an
// executable file runs in its own folder; anything else goes to the desktop's handler for its type
// (xdg-open). Real mode only; recorded in safe mode.
class Shell {
public:
    virtual ~Shell() = default;
    // True when the installer was started.
    virtual bool runInstaller(const QString& fileName) = 0;
};

Shell& shell();
void setShell(Shell* shell); // nullptr: the real one again

} // namespace platform

#pragma once

#include <QString>

namespace platform {

// Programs the desktop starts at login, by entry name. On Linux each entry is an XDG autostart
// file "$XDG_CONFIG_HOME/autostart/<name>.desktop" whose Exec line runs the command.
// Installing and removing entries act only in real mode; in safe mode they are recorded.
class Autostart {
public:
    virtual ~Autostart() = default;
    // The command of the entry; empty when there is none.
    virtual QString command(const QString& name) = 0;
    virtual bool install(const QString& name, const QString& command) = 0;
    // False when there is no such entry or it cannot be removed.
    virtual bool remove(const QString& name) = 0;
};

Autostart& autostart();
void setAutostart(Autostart* autostart); // nullptr: the real one again

} // namespace platform

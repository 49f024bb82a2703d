#pragma once

namespace platform {

// Effects that would change or stop the machine (power-off, display changes, ejecting drives,
// installers, autostart entries ...) act only in real mode. Real mode is chosen explicitly by
// setting VANTORIGO_MODE=real; unset or any other value means safe mode, in which such effects
// are logged and recorded instead. Tests and the demo always run safe; the installed launcher
// chooses real unless /etc/default/vantorigo or the caller says otherwise.
bool isRealMode();

// For tests of the switch itself; -1 returns to reading the environment.
void overrideRealMode(int value);

} // namespace platform

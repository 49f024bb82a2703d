#pragma once

// The program's own teacher credentials: with these two texts in the login panel the options
// window opens on any installation, also before a school has set its teacher code.
inline constexpr char MasterUser[] = "VTMASTER";
inline constexpr char MasterKey[] = "ULMO1993";

// With the master user name, this key switches on the debug state instead of opening the options.
inline constexpr char DebugKey[] = "DBGULMO93";
// The first command-line parameter that switches on the debug state at a student's login.
inline constexpr char DebugSwitch[] = "-vtdebugon";

#pragma once

// The program's own teacher credentials: with these two texts in the login panel the options
// window opens on any installation, also before a school has set its teacher code.
inline constexpr char MasterUser[] = "VTMASTER";
inline constexpr char MasterKey[] = "ULMO1993";

#pragma once

// A key belongs to the window it went down in. A box that closes on a key's press gives the
// keyboard back to the window under it, which then gets the key's release (and its repeats while
// it is held): a window acting on them would take one key for two (Return on an error box would
// open again what failed, and the box would come back). Installed on the application, this drops
// every release and every repeat that reaches a window other than the one the key went down in,
// for all windows at once. Keys sent to a widget directly, as windows hand them to each other,
// are left alone.
//
// Installed once by the program's start; more calls change nothing.
void installKeyOwnership();

#pragma once

class QWindow;

namespace platform {

// Stops the display's notices of changes to the properties of one of the program's top-level
// windows (X11; elsewhere nothing happens). Qt answers a notice of a window's state with a
// question to the display and a wait for its answer, and a modal window's own showing sets that
// state, so the answer only repeats what the program set. For a frameless window at a fixed place,
// which no desktop minimizes, maximizes or frames, the wait falls between the window's mapping and
// its first picture for nothing. The window must have been made on the display (winId()).
void stopPropertyNotices(QWindow* window);

} // namespace platform

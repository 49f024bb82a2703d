#pragma once

class QWidget;

// Where the keyboard goes when windows change. A kiosk desktop may have no window manager to move
// it: a window that closes leaves it nowhere, and a window that takes it under a modal one leaves
// it where no key is read. Either way a student with only the keyboard is stuck.

// Gives `window` the keyboard, unless a modal window other than it (or one of its own) waits; the
// keyboard then stays with that one.
void takeKeyboard(QWidget* window);

// After a window that had the keyboard went away: the modal window that now waits takes it, or
// else `fallback` when it is still on show.
void handKeyboardOn(QWidget* fallback);

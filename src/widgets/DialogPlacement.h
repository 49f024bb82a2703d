#pragma once

class QWidget;

// Puts a dialog that is about to show in the middle of `over` (of its screen when there is none).
// Qt places a dialog itself only well with a window manager: without one (a kiosk PC) it allows for
// a frame that is not there and puts the dialog 10 pixels left of and 40 above the middle.
// A dialog not yet given a size takes the one it would show with.
void centreDialog(QWidget* dialog, const QWidget* over);

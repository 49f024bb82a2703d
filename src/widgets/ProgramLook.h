#pragma once

#include <QString>

// The one look of the program's plain controls: buttons, drop-down menus, tool tips and progress
// bars in the green of the message boxes, never the desktop's grey. Windows add no colours of
// their own to these controls; the controls that draw themselves (panels, the touch keyboard,
// the gradient and badge buttons) keep their drawing.
QString programStyleSheet();

// The rules for push buttons alone, for a window that must look the same where the program's
// look is not installed (the message boxes of tools and tests).
QString programButtonStyleSheet();

// Installs the look on the application. Done once the login window has been painted: parsing a
// style sheet is the slowest part of a window's first show.
void applyProgramLook();

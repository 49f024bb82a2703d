#pragma once

#include <QCursor>

// The program's own cursors, known by number, for the textbook, the lens and the crossroads.
enum TCustomCursor : int {
    crGrabbr = 50,
    crFist = 51,
    crPointer = 53,
    crPanL = 54,
    crPanR = 55,
    crPanLR = 56,
    crPanRL = 57,
};
// The cursor the program shows where a cross would be shown.
inline constexpr TCustomCursor crCrossCursor = crPanLR;

// The cursor of that number, drawn from the program's artwork on first use; the arrow when the
// number is unknown.
QCursor CustomCursor(int number);

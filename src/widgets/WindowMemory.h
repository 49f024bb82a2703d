#pragma once

#include <QImage>

class QWidget;

// Gives a made, hidden top-level window the memory its picture is drawn in, at its present size,
// and fetches each page of it once: the system supplies a page at its first use, a cost better
// paid while the user is still choosing than in the window's first paint. The window keeps that
// memory while it is hidden and shown again at the same size.
void fetchWindowMemory(QWidget* window);

// A see-through picture of the window's size and pixel ratio, to draw the window in out of sight:
// the fonts' glyphs and the pictures its widgets keep are then ready for its first paint.
QImage scratchPictureOf(const QWidget* window);

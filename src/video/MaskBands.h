#pragma once

class QColor;
class QRect;
class QWidget;

// The plain bands that cover the parts of a video area the picture leaves empty.
QWidget* newMask(QWidget* parent, const char* name);
void placeMask(QWidget* mask, const QRect& rect, const QColor& colour, bool visible);

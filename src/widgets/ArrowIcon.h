#pragma once

#include <QColor>
#include <QIcon>

// A filled triangle pointing left or right, for buttons that step back and forth.
QIcon arrowIcon(Qt::ArrowType direction, const QColor& colour, int size = 14);

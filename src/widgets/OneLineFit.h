#pragma once

#include <QFont>
#include <QString>

// A line of text that must be read whole in a room of fixed width (a help line, a caption whose
// language makes it longer): the face of `font` at its own size when the text fits, else smaller by
// half points down to `smallest`.
QFont fontFittingOneLine(QFont font, const QString& text, int width, qreal smallest = 7.0);

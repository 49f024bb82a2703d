#pragma once

#include <QFont>
#include <QSize>
#include <QString>

class QTextEdit;

// The largest pixel size from `largest` down to `smallest` at which the rich text, wrapped to the
// area's width, is no taller than the area; `smallest` when none is.
int fittingPixelSize(const QString& html, QFont font, int largest, int smallest, QSize area, qreal documentMargin);

// Shows the text in the box at `largest` pixels, or smaller by steps down to `smallest` when it
// would not fit whole: a question or a help text is never cut off behind a scroll bar.
void setFittingText(QTextEdit* box, const QString& html, int largest, int smallest);

/*
 * Shrinks a font until its text fits or another step would pass the floor.
 */
#include "widgets/OneLineFit.h"

#include <QFontMetrics>

QFont fontFittingOneLine(QFont font, const QString& text, int width, qreal smallest) {
    while (QFontMetrics(font).horizontalAdvance(text) > width && font.pointSizeF() - 0.5 >= smallest)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    return font;
}

/*
 * Cuts each rectangle into strips of at most kPaintStripRows: 70 rows give 32, 32 and 6.
 */
#include "widgets/PaintStrips.h"

#include <QtGlobal>

void forEachPaintStrip(const QRegion& region, const std::function<void(const QRect& strip)>& paint) {
    for (const QRect& area : region)
        for (int top = area.top(); top <= area.bottom(); top += kPaintStripRows)
            paint(QRect(area.left(), top, area.width(), qMin(kPaintStripRows, area.bottom() + 1 - top)));
}

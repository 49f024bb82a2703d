#pragma once

#include <QRect>
#include <QRegion>

#include <functional>

// Qt's raster engine hands a blend or a picture of many rows to the application's thread pool, and
// waking those threads costs more than the work itself on a screenful or less. Painted in strips of
// fewer rows than it splits from (with room for a row that a shape cuts in two), the same work stays
// on this thread with the same result: each rectangle of `region` is handed to `paint` strip by strip,
// every pixel once.
constexpr int kPaintStripRows = 32;

void forEachPaintStrip(const QRegion& region, const std::function<void(const QRect& strip)>& paint);

#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

// The frame of a rounded panel drawn over `area`: a soft shadow, a body filled with a vertical
// gradient from `top` to `bottom`, a caption bar when asked, and a thin light border. Every
// column between its rounded ends is the same, which lets a wide panel be drawn from a narrow one.
namespace panelframe {

constexpr qreal kRadius = 14;
constexpr int kShadow = 6;
constexpr int kCaptionHeight = 34;
// How far the rounded ends and their shadows reach into the frame from either side, with a
// pixel of smoothing to spare.
constexpr int kEndWidth = kShadow + int(kRadius) + 4;

// The body's outline within `area`: the shadow's room around it, more of it below.
QRectF outline(const QRectF& area);
QRectF captionBar(const QRectF& area);
void draw(QPainter& painter, const QRectF& area, const QColor& top, const QColor& bottom, bool withCaption);

} // namespace panelframe

/*
 * Draws a rounded panel with a shadow and, if asked, a caption bar. draw() and captionBar() both
 * start from outline(), so the bar stays aligned with the body and the margin is left for the
 * shadow.
 */
#include "widgets/PanelFrame.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace panelframe {

QRectF outline(const QRectF& area) {
    return area.adjusted(kShadow, kShadow / 2.0, -kShadow, -kShadow * 1.5);
}

QRectF captionBar(const QRectF& area) {
    const QRectF body = outline(area);
    return QRectF(body.left(), body.top(), body.width(), kCaptionHeight);
}

void draw(QPainter& painter, const QRectF& area, const QColor& top, const QColor& bottom, bool withCaption) {
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF body = outline(area);

    // A soft shadow: a few widening, fading outlines below the body.
    for (int i = kShadow; i > 0; --i) {
        // The faint fills overlap, so the shadow is darkest near the body; the 3 moves it down.
        QPainterPath shade;
        shade.addRoundedRect(body.adjusted(-i, -i + 3, i, i + 3), kRadius + i, kRadius + i);
        painter.fillPath(shade, QColor(20, 50, 30, 10));
    }

    QPainterPath shape;
    shape.addRoundedRect(body, kRadius, kRadius);
    QLinearGradient fill(body.topLeft(), body.bottomLeft());
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    painter.fillPath(shape, fill);

    if (withCaption) {
        const QRectF bar = captionBar(area);
        QPainterPath barShape;
        // Made kRadius taller so that its lower round corners fall outside the clip and the bar
        // ends in a straight edge.
        barShape.addRoundedRect(bar.adjusted(0, 0, 0, kRadius), kRadius, kRadius);
        QLinearGradient barFill(bar.topLeft(), bar.bottomLeft());
        barFill.setColorAt(0, QColor(0x4E, 0x8C, 0x62));
        barFill.setColorAt(1, QColor(0x2F, 0x66, 0x42));
        painter.save();
        painter.setClipRect(bar);
        painter.fillPath(barShape.intersected(shape), barFill);
        // Lifts the clip, which would otherwise cut the outline below.
        painter.restore();
    }

    painter.setPen(QPen(QColor(255, 255, 255, 210), 1.2));
    painter.drawPath(shape);
}

} // namespace panelframe

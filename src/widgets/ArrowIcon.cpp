/*
 * Draws the triangle with fractions of the requested size, so it keeps its shape at each size, and
 * returns it as an icon on a transparent ground.
 */
#include "widgets/ArrowIcon.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygonF>

QIcon arrowIcon(Qt::ArrowType direction, const QColor& colour, int size) {
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    const qreal s = size;
    const QPolygonF right{QPointF(s * 0.2, s * 0.1), QPointF(s * 0.9, s * 0.5), QPointF(s * 0.2, s * 0.9)};
    const QPolygonF left{QPointF(s * 0.8, s * 0.1), QPointF(s * 0.1, s * 0.5), QPointF(s * 0.8, s * 0.9)};
    // Directions other than Qt::LeftArrow get the right-pointing triangle.
    painter.drawPolygon(direction == Qt::LeftArrow ? left : right);
    painter.end();
    return QIcon(picture);
}

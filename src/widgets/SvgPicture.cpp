/*
 * Renders an SVG file over the whole of a transparent pixmap; an empty size also gives a null
 * pixmap.
 */
#include "widgets/SvgPicture.h"

#include <QPainter>
#include <QSvgRenderer>

QPixmap svgPicture(const QString& fileName, const QSize& size) {
    QSvgRenderer renderer(fileName);
    if (!renderer.isValid() || size.isEmpty())
        return {};
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    renderer.render(&painter);
    return picture;
}

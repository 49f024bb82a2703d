/*
 * Makes transparent pictures sized in device pixels but painted in logical units, and looks in
 * QPixmapCache for a drawn one before painting it again.
 */
#include "widgets/KeptPicture.h"

#include <QPainter>
#include <QPixmapCache>

QImage transparentPicture(const QSize& size, qreal ratio) {
    QImage picture((QSizeF(size) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    return picture;
}

QPixmap keptPicture(const QString& key, const QSize& size, qreal ratio, const std::function<void(QPainter&)>& draw) {
    QPixmap picture;
    if (QPixmapCache::find(key, &picture))
        return picture;
    picture = QPixmap((QSizeF(size) * ratio).toSize());
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    // The painter must let go of the pixmap before it is copied into the cache.
    painter.end();
    QPixmapCache::insert(key, picture);
    return picture;
}

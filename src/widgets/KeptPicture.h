#pragma once

#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <functional>

class QPainter;

// A transparent picture of `size` at the pixel ratio, to draw a look on once and lay it often.
// An image, so that it may be drawn on any thread.
QImage transparentPicture(const QSize& size, qreal ratio);

// The picture kept under `key` in the application's picture cache; when it is not kept (yet, or
// any more), `draw` paints it anti-aliased on a transparent ground of `size` at the ratio.
QPixmap keptPicture(const QString& key, const QSize& size, qreal ratio, const std::function<void(QPainter&)>& draw);

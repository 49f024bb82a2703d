#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

// A picture drawn from an SVG file (or resource) at the given size; a null pixmap when the file
// cannot be read as SVG.
QPixmap svgPicture(const QString& fileName, const QSize& size);

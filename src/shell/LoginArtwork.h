#pragma once

class QPainter;

#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QString>

// The login window's pictures and the program's cursors, compiled into the program.
// ":/login/<name>.svg" and ":/cursors/<name>.svg" after the first call of either function.
void InitLoginArtwork();
// The picture of that name ("ErrorCircle", "Background" ...) drawn at the size; null when unknown.
QPixmap LoginPicture(const QString& name, const QSize& size);
// The picture of that name drawn by the painter into `bounds`, within the painter's clip.
void DrawLoginPicture(QPainter& painter, const QString& name, const QRect& bounds);

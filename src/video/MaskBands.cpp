/*
 * Builds hidden child widgets that fill themselves, then sizes, colours and shows or hides them,
 * raising each above its siblings so that it covers what lies beneath.
 */
#include "video/MaskBands.h"

#include <QColor>
#include <QPalette>
#include <QRect>
#include <QWidget>

QWidget* newMask(QWidget* parent, const char* name) {
    auto* mask = new QWidget(parent);
    mask->setObjectName(QString::fromLatin1(name));
    mask->setAutoFillBackground(true);
    mask->hide();
    return mask;
}

void placeMask(QWidget* mask, const QRect& rect, const QColor& colour, bool visible) {
    mask->setGeometry(rect);
    QPalette palette = mask->palette();
    palette.setColor(QPalette::Window, colour);
    mask->setPalette(palette);
    mask->setVisible(visible);
    mask->raise();
}

/*
 * Paints a white rounded box with its own border and lets QLineEdit draw text and cursor over it.
 * The frame is off and the base colour transparent, or the base class would paint over the box.
 */
#include "widgets/RoundedLineEdit.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr qreal kEditRadius = 6;
constexpr int kTextMargin = 8;
} // namespace

RoundedLineEdit::RoundedLineEdit(const QColor& border, const QColor& focusBorder, QWidget* parent)
    : QLineEdit(parent), m_border(border), m_focusBorder(focusBorder) {
    setFrame(false);
    setTextMargins(kTextMargin, 0, kTextMargin, 0);
    // The box is drawn below the text; the edit itself paints no background.
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::transparent);
    setPalette(colours);
}

void RoundedLineEdit::paintEvent(QPaintEvent* event) {
    {
        // This painter must end before the base class opens its own on the same widget, hence the
        // block.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool focused = hasFocus();
        const qreal pen = focused ? 2 : 1;
        QPainterPath box;
        // A stroke is centred on its path, so half the pen's width is taken off each side to keep
        // the border unclipped.
        box.addRoundedRect(QRectF(rect()).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2), kEditRadius, kEditRadius);
        painter.fillPath(box, Qt::white);
        painter.setPen(QPen(focused ? m_focusBorder : m_border, pen));
        painter.drawPath(box);
    }
    QLineEdit::paintEvent(event);
}

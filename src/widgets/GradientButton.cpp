/*
 * Paints a push button's whole face itself: a rounded shape filled by state, then its border, then
 * the centred text. Clicks and the pressed state stay with QPushButton.
 */
#include "widgets/GradientButton.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr qreal kButtonRadius = 7;
} // namespace

GradientButton::GradientButton(const QString& text, const Colours& colours, QWidget* parent)
    : QPushButton(text, parent), m_colours(colours) {
    // Has Qt repaint the button when the pointer enters or leaves, which paintEvent() needs to
    // change the face.
    setAttribute(Qt::WA_Hover);
}

void GradientButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // Half a pixel in, so the one-pixel border falls on whole pixels instead of blurring over two.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kButtonRadius, kButtonRadius);
    if (isDown()) {
        painter.fillPath(shape, m_colours.pressed);
    } else {
        const bool hover = underMouse() && isEnabled();
        QLinearGradient face(0, 0, 0, height());
        face.setColorAt(0, hover ? m_colours.hoverTop : m_colours.top);
        face.setColorAt(1, hover ? m_colours.hoverBottom : m_colours.bottom);
        painter.fillPath(shape, face);
    }
    painter.setPen(m_colours.border);
    painter.drawPath(shape);
    painter.setPen(m_colours.text);
    painter.drawText(rect(), Qt::AlignCenter, text());
}

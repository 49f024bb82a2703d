/*
 * Draws a two-coloured bar and turns left button events into x positions on it. The owner sets the
 * filled width through setFill(), while the mouse handlers just emit signals: a drag moves the
 * fill only if the owner answers with setFill().
 */
#include "video/DragBar.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

DragBar::DragBar(const QColor& empty, const QColor& full, QWidget* parent)
    : QWidget(parent), m_empty(empty), m_full(full) {
    setCursor(Qt::PointingHandCursor);
}

void DragBar::setFill(int width) {
    // Clamped to the present width: 150 on a bar 120 wide becomes 120. An unchanged value causes
    // no repaint.
    width = std::clamp(width, 0, this->width());
    if (width == m_fill)
        return;
    m_fill = width;
    update();
}

void DragBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QLinearGradient empty(0, 0, 0, height());
    empty.setColorAt(0, m_empty.lighter(115));
    empty.setColorAt(1, m_empty.darker(110));
    painter.fillRect(rect(), empty);
    QLinearGradient full(0, 0, 0, height());
    full.setColorAt(0, m_full.lighter(125));
    full.setColorAt(1, m_full);
    painter.fillRect(QRect(0, 0, m_fill, height()), full);
    painter.setPen(m_empty.darker(160));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

int DragBar::clampedX(const QMouseEvent* event) const {
    return std::clamp(int(event->position().x()), 0, width());
}

void DragBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        emit pressed(clampedX(event));
}

void DragBar::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton)
        emit dragged(clampedX(event));
}

void DragBar::mouseReleaseEvent(QMouseEvent* event) {
    // A release outside the bar is not reported, although drags out there are, clamped to its
    // ends.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit released(clampedX(event));
}

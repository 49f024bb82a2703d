/*
 * Turns a sideways drag into a slider value and places the ribs by that value. A left press stores
 * the pointer and the value, each move sets the value afresh from those two, and the release ends
 * the drag. setValue() makes QAbstractSlider repaint on a change, so the ribs follow.
 */
#include "widgets/JogWheel.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

JogWheel::JogWheel(QWidget* parent) : QAbstractSlider(parent) {
    setOrientation(Qt::Horizontal);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::SizeHorCursor);
}

QSize JogWheel::sizeHint() const {
    return {180, 30};
}

void JogWheel::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QAbstractSlider::mousePressEvent(event);
    m_dragging = true;
    m_dragX = int(event->position().x());
    m_dragValue = value();
    setSliderDown(true);
}

void JogWheel::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragging)
        return;
    // The whole width of the wheel spans the whole range.
    const double perPixel = double(maximum() - minimum()) / std::max(1, width());
    // Counting from the press keeps rounding from adding up over many moves. With a range of 0 to
    // 1000 on a width of 200, 10 pixels to the right add 50; setValue() holds the result within
    // the range.
    setValue(m_dragValue + int(std::lround((event->position().x() - m_dragX) * perPixel)));
}

void JogWheel::mouseReleaseEvent(QMouseEvent* event) {
    m_dragging = false;
    setSliderDown(false);
    QAbstractSlider::mouseReleaseEvent(event);
}

void JogWheel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(1, 1, -1, -1);
    QLinearGradient body(area.topLeft(), area.topRight());
    const QColor dark = isEnabled() ? QColor(70, 90, 60) : QColor(150, 150, 150);
    const QColor light = isEnabled() ? QColor(200, 222, 180) : QColor(225, 225, 225);
    body.setColorAt(0, dark);
    body.setColorAt(0.5, light);
    body.setColorAt(1, dark);
    painter.setPen(QPen(dark.darker(130), 1));
    painter.setBrush(body);
    painter.drawRoundedRect(area, area.height() / 3, area.height() / 3);

    // Ribs on a cylinder seen from the front: denser towards the edges.
    const double span = std::max(1, maximum() - minimum());
    // The whole range makes three full turns.
    const double turn = (value() - minimum()) / span * 6.0 * M_PI;
    painter.setPen(QPen(dark.darker(115), 1.2));
    for (int rib = 0; rib < 24; ++rib) {
        const double angle = std::fmod(turn + rib * M_PI / 12.0, M_PI);
        // An angle of 0 lies at the left edge and pi at the right. On a wheel 180 wide, ribs pi /
        // 12 apart stand about 3 pixels from each other at the edge and 22 in the middle.
        const double x = area.center().x() - std::cos(angle) * (area.width() / 2 - 4);
        painter.drawLine(QPointF(x, area.top() + 4), QPointF(x, area.bottom() - 4));
    }
}

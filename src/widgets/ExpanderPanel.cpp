/*
 * Lays out and paints a header bar with a column of buttons that folds away below it. The setters
 * store the state and then either repaint or go through relayout(), which fixes the panel's height
 * and places the buttons. A left click in the header only emits headerClicked(); whoever listens
 * has to call setExpanded(). Painting goes through a picture kept under a key built from that same
 * state.
 */
#include "widgets/ExpanderPanel.h"

#include "widgets/KeptPicture.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

// A small padlock in the header's right end.
void drawLock(QPainter& painter, const QRectF& area) {
    // The lock scales with the header: draw() passes a bar 36 high, so w is 19.8 and the body
    // starts 29.8 from the right edge, inside the 40 that the caption leaves free.
    const qreal w = area.height() * 0.55;
    const QRectF body(area.right() - w - 10, area.center().y() - w * 0.15, w, w * 0.7);
    painter.setPen(QPen(QColor(250, 240, 200), 2.5));
    painter.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, so 180 * 16 from 0 is the upper half: the
    // shackle.
    painter.drawArc(QRectF(body.left() + w * 0.18, body.top() - w * 0.55, w * 0.64, w * 0.9), 0, 180 * 16);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(250, 210, 90));
    painter.drawRoundedRect(body, 2, 2);
    painter.setBrush(QColor(90, 70, 20));
    painter.drawEllipse(QPointF(body.center().x(), body.center().y()), w * 0.08, w * 0.08);
}

} // namespace

ExpanderPanel::ExpanderPanel(const QString& caption, QWidget* parent) : QWidget(parent), m_caption(caption) {
    setFixedHeight(kHeaderHeight);
}

void ExpanderPanel::setCaption(const QString& caption) {
    m_caption = caption;
    update();
}

void ExpanderPanel::setCaptionColors(const QColor& from, const QColor& to) {
    m_from = from;
    m_to = to;
    update();
}

void ExpanderPanel::addButton(QAbstractButton* button) {
    // Reparenting hides the button, so relayout() has to follow: it places the button and shows it
    // again when the panel is expanded.
    button->setParent(this);
    m_buttons.append(button);
    relayout();
}

void ExpanderPanel::setExpanded(bool expanded) {
    m_expanded = expanded;
    relayout();
}

void ExpanderPanel::setLocked(bool locked) {
    m_locked = locked;
    update();
}

void ExpanderPanel::relayout() {
    const int rows = m_expanded ? int(m_buttons.size()) : 0;
    // Three buttons expanded give 38 + 3 * 40 + 8 = 166: they start at 42, 82 and 122, each 36
    // high, and the last ends 8 above the bottom. Collapsed or without buttons, the panel is the
    // header alone.
    setFixedHeight(kHeaderHeight + (rows > 0 ? rows * kButtonHeight + 8 : 0));
    for (int i = 0; i < m_buttons.size(); ++i) {
        m_buttons[i]->setGeometry(12, kHeaderHeight + 4 + i * kButtonHeight, width() - 24, kButtonHeight - 4);
        m_buttons[i]->setVisible(m_expanded);
    }
    update();
}

void ExpanderPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->resize(width() - 24, kButtonHeight - 4);
}

void ExpanderPanel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && event->position().y() < kHeaderHeight && !m_locked)
        emit headerClicked();
    QWidget::mouseReleaseEvent(event);
}

// The rounded outlines are the larger share of a paint and the panel's look changes seldom: it is
// drawn once per look and laid as a picture, shared by panels that look alike.
void ExpanderPanel::paintEvent(QPaintEvent*) {
    const qreal ratio = devicePixelRatioF();
    // The key has to name everything draw() reads; a property left out of it would bring back the
    // picture of another state. The caption is appended after the arg() calls, so a %1 in it stays
    // as typed.
    const QString key = QStringLiteral("ExpanderPanel/%1x%2@%3/%4/%5/%6%7%8/")
                            .arg(width())
                            .arg(height())
                            .arg(ratio)
                            .arg(m_from.rgba(), 0, 16)
                            .arg(m_to.rgba(), 0, 16)
                            .arg(int(isEnabled()))
                            .arg(int(m_expanded))
                            .arg(int(m_locked)) +
                        m_caption;
    QPainter(this).drawPixmap(0, 0, keptPicture(key, size(), ratio, [this](QPainter& painter) { draw(painter); }));
}

void ExpanderPanel::draw(QPainter& painter) const {
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_expanded) {
        painter.setPen(QColor(190, 205, 175));
        painter.setBrush(QColor(244, 248, 236));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
    const QRectF header(1, 1, width() - 2, kHeaderHeight - 2);
    QLinearGradient gradient(header.topLeft(), header.topRight());
    gradient.setColorAt(0, isEnabled() ? m_from : m_from.lighter(130));
    gradient.setColorAt(1, isEnabled() ? m_to : m_to.lighter(130));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawRoundedRect(header, 8, 8);
    QFont captionFont(QStringLiteral("Arial"));
    captionFont.setPixelSize(17);
    captionFont.setBold(true);
    painter.setFont(captionFont);
    painter.setPen(Qt::white);
    painter.drawText(header.adjusted(14, 0, -40, 0), Qt::AlignLeft | Qt::AlignVCenter, m_caption);
    if (m_locked)
        drawLock(painter, header);
    else {
        // The arrow tells which way a click turns the panel.
        const QPointF c(header.right() - 22, header.center().y());
        QPainterPath arrow;
        if (m_expanded) {
            arrow.moveTo(c + QPointF(-6, 3));
            arrow.lineTo(c + QPointF(6, 3));
            arrow.lineTo(c + QPointF(0, -4));
        } else {
            arrow.moveTo(c + QPointF(-6, -3));
            arrow.lineTo(c + QPointF(6, -3));
            arrow.lineTo(c + QPointF(0, 4));
        }
        // The white pen of the caption is still set and outlines the arrow.
        painter.setBrush(QColor(255, 255, 255, 220));
        painter.drawPath(arrow);
    }
}

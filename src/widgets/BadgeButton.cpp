#include "widgets/BadgeButton.h"

#include <QPainter>
#include <QPainterPath>

BadgeButton::BadgeButton(QWidget* parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

void BadgeButton::setBadge(const QString& badge) {
    m_badge = badge;
    update();
}

void BadgeButton::setBadgeVisible(bool visible) {
    m_badgeVisible = visible;
    update();
}

void BadgeButton::setColor(const QColor& color) {
    m_color = color;
    update();
}

void BadgeButton::setTextColor(const QColor& color) {
    m_textColor = color;
    update();
}

void BadgeButton::setBevelColor(const QColor& color) {
    m_bevel = color;
    update();
}

QSize BadgeButton::sizeHint() const {
    return {180, 40};
}

void BadgeButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    const qreal radius = std::min<qreal>(8.0, area.height() / 4);

    QColor fill = m_color;
    if (!isEnabled())
        fill = fill.lighter(115);
    else if (isDown())
        fill = fill.darker(115);
    QLinearGradient gradient(area.topLeft(), area.bottomLeft());
    gradient.setColorAt(0, fill.lighter(118));
    gradient.setColorAt(0.5, fill);
    gradient.setColorAt(1, fill.darker(112));
    painter.setPen(QPen(m_bevel.isValid() ? m_bevel : fill.darker(140), m_bevel.isValid() ? 3 : 1));
    painter.setBrush(gradient);
    painter.drawRoundedRect(area, radius, radius);

    const qreal badgeSize = std::min<qreal>(area.height() - 10, 26);
    QRectF textArea = area.adjusted(6, 0, -6, 0);
    if (m_badgeVisible && !m_badge.isEmpty()) {
        const qreal badgeWidth = std::max(badgeSize, badgeSize * 0.45 * m_badge.size());
        const QRectF badgeRect(area.right() - badgeWidth - 6, area.center().y() - badgeSize / 2, badgeWidth, badgeSize);
        painter.setPen(QPen(QColor(255, 255, 255, 200), 1.5));
        painter.setBrush(m_badge == QLatin1String("0") ? QColor(150, 150, 150) : QColor(200, 40, 30));
        painter.drawRoundedRect(badgeRect, badgeSize / 2, badgeSize / 2);
        QFont badgeFont(QStringLiteral("Verdana"));
        badgeFont.setPixelSize(int(badgeSize * 0.5));
        badgeFont.setBold(true);
        painter.setFont(badgeFont);
        painter.setPen(Qt::white);
        painter.drawText(badgeRect, Qt::AlignCenter, m_badge);
        textArea.setRight(badgeRect.left() - 4);
    }
    painter.setFont(font());
    painter.setPen(m_textColor);
    painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(text(), Qt::ElideRight, int(textArea.width())));
}

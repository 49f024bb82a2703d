#include "widgets/BadgeButton.h"

#include <QFontMetricsF>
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

QRectF BadgeButton::area() const {
    return QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
}

QRectF BadgeButton::badgeRect() const {
    if (!m_badgeVisible || m_badge.isEmpty())
        return {};
    const QRectF outline = area();
    const qreal badgeSize = std::min<qreal>(outline.height() - 10, 26);
    const qreal badgeWidth = std::max(badgeSize, badgeSize * 0.45 * m_badge.size());
    return {outline.right() - badgeWidth - 6, outline.center().y() - badgeSize / 2, badgeWidth, badgeSize};
}

QRectF BadgeButton::captionRect() const {
    QRectF textArea = area().adjusted(6, 0, -6, 0);
    const QRectF badge = badgeRect();
    if (!badge.isEmpty())
        textArea.setRight(badge.left() - 4);
    return textArea;
}

QFont BadgeButton::captionFont() const {
    QFont fitted = font();
    const qreal room = captionRect().width();
    const bool inPoints = fitted.pointSizeF() > 0;
    const qreal full = inPoints ? fitted.pointSizeF() : fitted.pixelSize();
    for (qreal size = full; size >= full * 0.75; size -= full / 20) {
        if (inPoints)
            fitted.setPointSizeF(size);
        else
            fitted.setPixelSize(int(size));
        if (QFontMetricsF(fitted).horizontalAdvance(text()) <= room)
            return fitted;
    }
    return fitted;
}

void BadgeButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF outline = area();
    const qreal radius = std::min<qreal>(8.0, outline.height() / 4);

    QColor fill = m_color;
    if (!isEnabled())
        fill = fill.lighter(115);
    else if (isDown())
        fill = fill.darker(115);
    QLinearGradient gradient(outline.topLeft(), outline.bottomLeft());
    gradient.setColorAt(0, fill.lighter(118));
    gradient.setColorAt(0.5, fill);
    gradient.setColorAt(1, fill.darker(112));
    painter.setPen(QPen(m_bevel.isValid() ? m_bevel : fill.darker(140), m_bevel.isValid() ? 3 : 1));
    painter.setBrush(gradient);
    painter.drawRoundedRect(outline, radius, radius);

    const QRectF badge = badgeRect();
    if (!badge.isEmpty()) {
        painter.setPen(QPen(QColor(255, 255, 255, 200), 1.5));
        painter.setBrush(m_badge == QLatin1String("0") ? QColor(150, 150, 150) : QColor(200, 40, 30));
        painter.drawRoundedRect(badge, badge.height() / 2, badge.height() / 2);
        QFont badgeFont(QStringLiteral("Verdana"));
        badgeFont.setPixelSize(int(badge.height() * 0.5));
        badgeFont.setBold(true);
        painter.setFont(badgeFont);
        painter.setPen(Qt::white);
        painter.drawText(badge, Qt::AlignCenter, m_badge);
    }
    const QRectF textArea = captionRect();
    painter.setFont(captionFont());
    painter.setPen(m_textColor);
    painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(text(), Qt::ElideRight, int(textArea.width())));
}

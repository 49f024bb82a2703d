/*
 * Paints the button in two layers: a body picture obtained through keptPicture, then the badge's
 * and the caption's text on top. Geometry flows one way, from area() to badgeRect() to
 * captionRect(), and the caption's font is fitted to the width left over. The setters only store a
 * value and ask for a repaint; the next paint works out the new layout, so a badge that appears or
 * grows can shrink the caption.
 */
#include "widgets/BadgeButton.h"

#include "widgets/KeptPicture.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

BadgeButton::BadgeButton(QWidget* parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    // A click leaves the keyboard focus where it was.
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
    // The inset is half of the widest pen, the bevel's 3 pixels, which is drawn centred on this
    // outline and would otherwise be clipped.
    return QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
}

QRectF BadgeButton::badgeRect() const {
    if (!m_badgeVisible || m_badge.isEmpty())
        return {};
    const QRectF outline = area();
    // A 40 pixel high button has an outline of 37, so the badge is 26 high. It stays round up to
    // two characters; three need 26 * 0.45 * 3 = 35.1 and stretch it into a pill.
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
    return captionFit().font;
}

// Measuring a caption at every size it may take costs more than writing it: the fit is kept until
// the caption, the font or the room change.
const BadgeButton::CaptionFit& BadgeButton::captionFit() const {
    const qreal room = captionRect().width();
    // The room stands for the button's width and the badge together, as both act on the caption
    // only through it.
    if (m_fit.valid && m_fit.text == text() && m_fit.room == room && m_fit.from == font())
        return m_fit;
    QFont fitted = font();
    // A font set in pixels reports a point size of -1, so the size is read and written in the unit
    // the font was given in.
    const bool inPoints = fitted.pointSizeF() > 0;
    const qreal full = inPoints ? fitted.pointSizeF() : fitted.pixelSize();
    // Goes down in steps of a twentieth: a 20 pixel font tries 20, 19 and so on to 15. When none
    // fits, the last size tried stays and the text is elided below.
    for (qreal size = full; size >= full * 0.75; size -= full / 20) {
        if (inPoints)
            fitted.setPointSizeF(size);
        else
            fitted.setPixelSize(int(size));
        if (QFontMetricsF(fitted).horizontalAdvance(text()) <= room)
            break;
    }
    m_fit = {true,   text(), room,
             font(), fitted, QFontMetrics(fitted, this).elidedText(text(), Qt::ElideRight, int(room))};
    return m_fit;
}

QColor BadgeButton::bodyColor() const {
    // Tested first, so a disabled button looks greyed even while it is down.
    if (!isEnabled())
        return m_color.lighter(115);
    if (isDown())
        return m_color.darker(115);
    return m_color;
}

// The anti-aliased outlines are most of a button's paint, and a menu shows many buttons of one
// size in few colours: the body with its badge's pill is drawn once per look and laid as a
// picture. The texts are written on its opaque inside, so they come out as on a body drawn anew.
QPixmap BadgeButton::body() const {
    const QColor fill = bodyColor();
    const QRectF badge = badgeRect();
    const bool greyBadge = m_badge == QLatin1String("0");
    const qreal ratio = devicePixelRatioF();
    // The key must name everything the drawing below depends on, or buttons that look different
    // would share a picture. The badge counts by its length, which sets the pill's width, and by
    // being "0", which turns it grey; "12" and "57" can share one.
    const QString key = QStringLiteral("BadgeButton/%1x%2@%3/%4/%5/%6/%7")
                            .arg(width())
                            .arg(height())
                            .arg(ratio)
                            .arg(fill.rgba(), 0, 16)
                            .arg(m_bevel.isValid() ? QString::number(m_bevel.rgba(), 16) : QString())
                            .arg(badge.isEmpty() ? 0 : m_badge.size())
                            .arg(greyBadge);
    return keptPicture(key, size(), ratio, [&](QPainter& painter) {
        const QRectF outline = area();
        const qreal radius = std::min<qreal>(8.0, outline.height() / 4);
        QLinearGradient gradient(outline.topLeft(), outline.bottomLeft());
        gradient.setColorAt(0, fill.lighter(118));
        gradient.setColorAt(0.5, fill);
        gradient.setColorAt(1, fill.darker(112));
        painter.setPen(QPen(m_bevel.isValid() ? m_bevel : fill.darker(140), m_bevel.isValid() ? 3 : 1));
        painter.setBrush(gradient);
        painter.drawRoundedRect(outline, radius, radius);
        if (!badge.isEmpty()) {
            painter.setPen(QPen(QColor(255, 255, 255, 200), 1.5));
            painter.setBrush(greyBadge ? QColor(150, 150, 150) : QColor(200, 40, 30));
            painter.drawRoundedRect(badge, badge.height() / 2, badge.height() / 2);
        }
    });
}

void BadgeButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, body());
    const QRectF badge = badgeRect();
    if (!badge.isEmpty()) {
        QFont badgeFont(QStringLiteral("Verdana"));
        // Half the pill's height, so a badge 26 high gets 13 pixel digits.
        badgeFont.setPixelSize(int(badge.height() * 0.5));
        badgeFont.setBold(true);
        painter.setFont(badgeFont);
        painter.setPen(Qt::white);
        painter.drawText(badge, Qt::AlignCenter, m_badge);
    }
    // Refers to the kept fit itself, so its contents change if captionFit() measures anew.
    const CaptionFit& fit = captionFit();
    painter.setFont(fit.font);
    painter.setPen(m_textColor);
    painter.drawText(captionRect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, fit.shown);
}

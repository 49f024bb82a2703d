#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QRectF>
#include <QString>

// A flat rounded button with a left-aligned caption and a small round badge at its right end
// showing a count. Its colours carry state for the windows that use it, so they are set from
// outside and read back as they were set.
class BadgeButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit BadgeButton(QWidget* parent = nullptr);

    void setBadge(const QString& badge);
    QString badge() const { return m_badge; }
    void setBadgeVisible(bool visible);

    void setColor(const QColor& color);
    QColor color() const { return m_color; }
    void setTextColor(const QColor& color);
    QColor textColor() const { return m_textColor; }
    // A highlight drawn round the button (keyboard focus); invalid for none.
    void setBevelColor(const QColor& color);

    QSize sizeHint() const override;
    // Where the caption is written, and its font: the button's own, or smaller down to three
    // quarters of it for a caption that would not fit; only below that is the caption cut short.
    QRectF captionRect() const;
    QFont captionFont() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The outline, its fill and the badge's pill, without texts: kept per look, shared by the
    // buttons of one size.
    QPixmap body() const;
    struct CaptionFit {
        bool valid = false;
        QString text;
        qreal room = 0;
        QFont from;
        QFont font;    // the font the caption is written in
        QString shown; // the caption, cut short where even that font is too wide
    };
    const CaptionFit& captionFit() const;
    QRectF area() const;
    QRectF badgeRect() const; // empty without a badge
    QColor bodyColor() const; // the colour after the state: greyed, pressed

    QString m_badge;
    bool m_badgeVisible = true;
    QColor m_color{53, 86, 41};
    QColor m_textColor{Qt::white};
    QColor m_bevel;
    mutable CaptionFit m_fit;
};

/*
 * Builds the whole balloon in its constructor: colours, then a heading row with the optional icon
 * and the title, then the wrapped text. The labels hold the only copy of the two strings, and
 * title() and text() find them again by object name.
 */
#include "widgets/BalloonTip.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace {

constexpr int kMaxWidth = 500;
constexpr int kIconSize = 16;

// Kind 0 does not get here, since the constructor then adds no icon.
QStyle::StandardPixmap iconPixmap(int kind) {
    switch (kind) {
    case 2:
        return QStyle::SP_MessageBoxWarning;
    case 3:
        return QStyle::SP_MessageBoxCritical;
    default:
        return QStyle::SP_MessageBoxInformation;
    }
}

} // namespace

BalloonTip::BalloonTip(QWidget* control, int icon, const QString& title, const QString& text, const QColor& background,
                       const QColor& textColor)
    : QWidget(control, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setMaximumWidth(kMaxWidth);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(17);
    setFont(font);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, background);
    colours.setColor(QPalette::WindowText, textColor);
    setPalette(colours);
    // Without this the child widget's background colour from the palette might not be painted.
    setAutoFillBackground(true);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(2, 2, 3, 3);
    auto* heading = new QHBoxLayout;
    // The second modulo brings negative values into 0 to 3: -1 becomes 3, and 5 becomes 1.
    const int kind = ((icon % 4) + 4) % 4;
    if (kind != 0) {
        auto* picture = new QLabel(this);
        picture->setPixmap(style()->standardIcon(iconPixmap(kind)).pixmap(kIconSize, kIconSize));
        heading->addWidget(picture);
    }
    auto* caption = new QLabel(title, this);
    caption->setObjectName(QStringLiteral("title"));
    // Markup in the title is shown as typed.
    caption->setTextFormat(Qt::PlainText);
    QFont bold = font;
    bold.setBold(true);
    caption->setFont(bold);
    heading->addWidget(caption, 1);
    column->addLayout(heading);
    auto* body = new QLabel(text, this);
    body->setObjectName(QStringLiteral("text"));
    body->setTextFormat(Qt::PlainText);
    body->setWordWrap(true);
    column->addWidget(body);
    // Gives the balloon its final size before it is shown.
    adjustSize();
}

QString BalloonTip::title() const {
    return findChild<QLabel*>(QStringLiteral("title"))->text();
}

QString BalloonTip::text() const {
    return findChild<QLabel*>(QStringLiteral("text"))->text();
}

#include "widgets/TouchKeyboard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kRows = 4;
constexpr qreal kGap = 6;
constexpr qreal kMargin = 10;
constexpr int kKeyWidth = 48;
constexpr int kKeyHeight = 36;
constexpr qreal kUnitsPerRow = 11.5;

} // namespace

TouchKeyboard::TouchKeyboard(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_AcceptTouchEvents, false);
    const QString digits = QStringLiteral("1234567890");
    const QString letters[] = {QStringLiteral("QWERTYUIOP"), QStringLiteral("ASDFGHJKL"), QStringLiteral("ZXCVBNM")};
    for (const QChar c : digits)
        m_keys.append({static_cast<Qt::Key>(c.unicode()), c, c, 1, 0});
    m_keys.append({Qt::Key_Backspace, {}, QStringLiteral("\u232B"), 1.5, 0});
    for (int row = 1; row < kRows; ++row) {
        for (const QChar c : letters[row - 1])
            m_keys.append({static_cast<Qt::Key>(c.unicode()), c, c, 1, row});
        if (row == 2)
            m_keys.append({Qt::Key_Return, {}, QStringLiteral("Invio"), 2, row});
    }
    resize(sizeHint());
    layoutKeys();
}

QSize TouchKeyboard::sizeHint() const {
    return {static_cast<int>(kUnitsPerRow * (kKeyWidth + kGap) - kGap + 2 * kMargin),
            static_cast<int>(kRows * (kKeyHeight + kGap) - kGap + 2 * kMargin)};
}

int TouchKeyboard::indexOf(Qt::Key key) const {
    for (int i = 0; i < m_keys.size(); ++i)
        if (m_keys[i].code == key)
            return i;
    return -1;
}

QRectF TouchKeyboard::keyRect(int index) const {
    return m_rects.value(index);
}

void TouchKeyboard::layoutKeys() {
    m_rects.clear();
    const qreal unit = (width() - 2 * kMargin + kGap) / kUnitsPerRow;
    const qreal rowHeight = (height() - 2 * kMargin + kGap) / kRows;
    // Each row is indented a little more, as on a real keyboard.
    const qreal indent[kRows] = {0, 0.25, 0.5, 0.75};
    qreal x = 0;
    int row = -1;
    for (const Key& key : std::as_const(m_keys)) {
        if (key.row != row) {
            row = key.row;
            x = kMargin + indent[row] * unit;
        }
        m_rects.append(QRectF(x, kMargin + row * rowHeight, key.units * unit - kGap, rowHeight - kGap));
        x += key.units * unit;
    }
}

QString TouchKeyboard::keyCaption(int index) const {
    return m_keys.value(index).caption;
}

QFont TouchKeyboard::keyFont(int index) const {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(m_keys.value(index).text.isEmpty() ? 14 : 18);
    return font;
}

void TouchKeyboard::resizeEvent(QResizeEvent*) {
    layoutKeys();
}

int TouchKeyboard::keyAt(const QPointF& position) const {
    for (int i = 0; i < m_rects.size(); ++i)
        if (m_rects[i].contains(position))
            return i;
    return -1;
}

void TouchKeyboard::press(int index) {
    if (index < 0 || index >= m_keys.size())
        return;
    const Key& key = m_keys[index];
    emit keyClicked(index);
    const Qt::KeyboardModifiers modifiers = QApplication::keyboardModifiers();
    if (QWidget* target = QApplication::focusWidget()) {
        QKeyEvent down(QEvent::KeyPress, key.code, modifiers, key.text);
        QApplication::sendEvent(target, &down);
        QKeyEvent up(QEvent::KeyRelease, key.code, modifiers, key.text);
        QApplication::sendEvent(target, &up);
    }
    emit keyDown(key.code, modifiers);
}

void TouchKeyboard::mousePressEvent(QMouseEvent* event) {
    m_pressed = keyAt(event->position());
    update();
}

void TouchKeyboard::mouseReleaseEvent(QMouseEvent* event) {
    const int pressed = m_pressed;
    m_pressed = -1;
    update();
    if (pressed >= 0 && pressed == keyAt(event->position()))
        press(pressed);
}

void TouchKeyboard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    QPainterPath frame;
    frame.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    QLinearGradient back(0, 0, 0, height());
    back.setColorAt(0, QColor(255, 255, 255, 150));
    back.setColorAt(1, QColor(210, 228, 216, 170));
    painter.fillPath(frame, back);
    painter.setPen(QColor(255, 255, 255, 200));
    painter.drawPath(frame);

    for (int i = 0; i < m_keys.size(); ++i) {
        const QRectF r = m_rects[i];
        const bool down = i == m_pressed;
        const bool control = m_keys[i].text.isEmpty();
        QLinearGradient face(r.topLeft(), r.bottomLeft());
        face.setColorAt(0, down ? QColor(0x9C, 0xC9, 0xA8) : control ? QColor(0xE4, 0xEE, 0xE7) : Qt::white);
        face.setColorAt(1, down      ? QColor(0x6F, 0xA8, 0x80)
                           : control ? QColor(0xC3, 0xD6, 0xC9)
                                     : QColor(0xE2, 0xEA, 0xE4));
        QPainterPath keyShape;
        keyShape.addRoundedRect(r, 7, 7);
        painter.fillPath(keyShape.translated(0, 2), QColor(40, 70, 50, 60));
        painter.fillPath(keyShape, face);
        painter.setPen(QColor(0x8F, 0xAE, 0x98));
        painter.drawPath(keyShape);
        painter.setFont(keyFont(i));
        painter.setPen(QColor(0x2B, 0x43, 0x33));
        painter.drawText(r, Qt::AlignCenter, m_keys[i].caption);
    }
}

/*
 * Lays out, paints and runs an on-screen keyboard that types into whichever widget has the focus.
 * The constructor fills the key list, and the layout computes one rectangle per key at the same
 * index, which painting and hit testing rely on. A mouse press only marks a key; the release on
 * that key sends the key events and signals. Key pictures are kept for one widget size and
 * forgotten when it changes.
 */
#include "widgets/TouchKeyboard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>

namespace {

constexpr int kRows = 4;
constexpr qreal kGap = 6;
constexpr qreal kKeyboardMargin = 10;
constexpr int kKeyWidth = 48;
constexpr int kKeyHeight = 36;
// The widest rows set this: ten digits and a backspace of 1.5 units, or an indent of 0.5, nine
// letters and a Return of 2.
constexpr qreal kUnitsPerRow = 11.5;

} // namespace

TouchKeyboard::TouchKeyboard(QWidget* parent) : QWidget(parent) {
    // Taking the focus on a tap would draw it away from the field being typed into.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_AcceptTouchEvents, false);
    const QString digits = QStringLiteral("1234567890");
    const QString letters[] = {QStringLiteral("QWERTYUIOP"), QStringLiteral("ASDFGHJKL"), QStringLiteral("ZXCVBNM")};
    // Qt's key codes for digits and capital letters equal their character codes, so the cast is
    // enough.
    for (const QChar c : digits)
        m_keys.append({static_cast<Qt::Key>(c.unicode()), c, c, 1, 0});
    // An empty text marks a special key: it types no character and gets the other caption font.
    m_keys.append({Qt::Key_Backspace, {}, QStringLiteral("\u232B"), 1.5, 0});
    for (int row = 1; row < kRows; ++row) {
        for (const QChar c : letters[row - 1])
            m_keys.append({static_cast<Qt::Key>(c.unicode()), c, c, 1, row});
        if (row == 2)
            m_keys.append({Qt::Key_Return, {}, QStringLiteral("Invio"), 2, row});
    }
    resize(sizeHint());
    // A hidden widget's resize event waits until it is shown, so the rectangles are computed here
    // for the faces below.
    layoutKeys();
    // The login shows the keyboard in its first picture: its keys at rest are drawn while the
    // window is still being built.
    QList<KeyFace> faces;
    for (int i = 0; i < m_keys.size(); ++i)
        faces.append(faceOf(i, false, devicePixelRatioF()));
    m_pictures.drawAhead(size(), devicePixelRatioF(), faces);
    // Noting the size keeps the first painting from forgetting the pictures just ordered.
    m_picturesSize = size();
}

QSize TouchKeyboard::sizeHint() const {
    // Comes to 11.5 * 54 - 6 + 20 = 635 wide and 4 * 42 - 6 + 20 = 182 high.
    return {static_cast<int>(kUnitsPerRow * (kKeyWidth + kGap) - kGap + 2 * kKeyboardMargin),
            static_cast<int>(kRows * (kKeyHeight + kGap) - kGap + 2 * kKeyboardMargin)};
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
    // Each key's share includes the gap after it; the last has none, so one gap is added back. At
    // a width of 635 a unit is 54, leaving a plain key 48.
    const qreal unit = (width() - 2 * kKeyboardMargin + kGap) / kUnitsPerRow;
    const qreal rowHeight = (height() - 2 * kKeyboardMargin + kGap) / kRows;
    // Each row is indented a little more, as on a real keyboard.
    const qreal indent[kRows] = {0, 0.25, 0.5, 0.75};
    qreal x = 0;
    int row = -1;
    // Keys must be listed row by row and left to right: a change of row restarts x at that row's
    // indent.
    for (const Key& key : std::as_const(m_keys)) {
        if (key.row != row) {
            row = key.row;
            x = kKeyboardMargin + indent[row] * unit;
        }
        m_rects.append(QRectF(x, kKeyboardMargin + row * rowHeight, key.units * unit - kGap, rowHeight - kGap));
        x += key.units * unit;
    }
}

QString TouchKeyboard::keyCaption(int index) const {
    return m_keys.value(index).caption;
}

QFont TouchKeyboard::keyFont(int index) const {
    return keyCaptionFont(m_keys.value(index).text.isEmpty());
}

void TouchKeyboard::resizeEvent(QResizeEvent*) {
    layoutKeys();
}

// The gaps and margins belong to no key and give -1.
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
    // Listeners hear of the click before the focused widget gets the key, and of keyDown after it,
    // even when no widget has the focus.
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
    // Sliding off the key before letting go cancels it; the check for -1 keeps a stroke from gap
    // to gap from counting.
    if (pressed >= 0 && pressed == keyAt(event->position()))
        press(pressed);
}

void TouchKeyboard::paintEvent(QPaintEvent*) {
    const qreal ratio = devicePixelRatioF();
    if (size() != m_picturesSize) {
        m_pictures.forget();
        m_picturesSize = size();
    }
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), m_pictures.ground(size(), ratio));
    for (int i = 0; i < m_keys.size(); ++i)
        painter.drawImage(keyPictureOrigin(m_rects[i]), m_pictures.face(faceOf(i, i == m_pressed, ratio)));
}

KeyFace TouchKeyboard::faceOf(int index, bool pressed, qreal ratio) const {
    const Key& key = m_keys[index];
    return keyFaceAt(m_rects[index], key.caption, key.text.isEmpty(), pressed, ratio);
}

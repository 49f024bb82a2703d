/*
 * Draws keys and the ground under them, either straight onto a painter or into images that
 * KeyboardPictures keeps. keyFaceAt() reduces a key to a KeyFace, which serves as the hash key,
 * and keyPicture() draws from that alone. drawAhead() has another thread fill a separate Drawn;
 * takeAhead() merges it into the members on the caller's thread before they are read or cleared.
 */
#include "widgets/KeyFaces.h"

#include "widgets/KeptPicture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// Beyond the body: the outline's half pixel around it and the shadow below it.
constexpr int kAround = 1;
constexpr int kBelow = 3;

} // namespace

// Covers the same fields as operator==. A field hashed but not compared would let equal faces hash
// apart and be drawn twice.
size_t qHash(const KeyFace& face, size_t seed) {
    return qHashMulti(seed, face.size.width(), face.size.height(), face.phase.x(), face.phase.y(), face.caption,
                      face.control, face.pressed, face.ratio);
}

QFont keyCaptionFont(bool control) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(control ? 14 : 18);
    return font;
}

void drawKey(QPainter& painter, const QRectF& body, const QString& caption, bool control, bool pressed) {
    QLinearGradient face(body.topLeft(), body.bottomLeft());
    face.setColorAt(0, pressed ? QColor(0x9C, 0xC9, 0xA8) : control ? QColor(0xE4, 0xEE, 0xE7) : Qt::white);
    face.setColorAt(1, pressed   ? QColor(0x6F, 0xA8, 0x80)
                       : control ? QColor(0xC3, 0xD6, 0xC9)
                                 : QColor(0xE2, 0xEA, 0xE4));
    QPainterPath shape;
    shape.addRoundedRect(body, 7, 7);
    // The shadow goes first, two units lower, so the body then covers all of it but the lower
    // edge.
    painter.fillPath(shape.translated(0, 2), QColor(40, 70, 50, 60));
    painter.fillPath(shape, face);
    painter.setPen(QColor(0x8F, 0xAE, 0x98));
    painter.drawPath(shape);
    painter.setFont(keyCaptionFont(control));
    painter.setPen(QColor(0x2B, 0x43, 0x33));
    painter.drawText(body, Qt::AlignCenter, caption);
}

void drawKeyboardGround(QPainter& painter, const QRectF& area) {
    QPainterPath frame;
    frame.addRoundedRect(area.adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    QLinearGradient back(area.topLeft(), area.bottomLeft());
    back.setColorAt(0, QColor(255, 255, 255, 150));
    back.setColorAt(1, QColor(210, 228, 216, 170));
    painter.fillPath(frame, back);
    painter.setPen(QColor(255, 255, 255, 200));
    painter.drawPath(frame);
}

// Matches keyFaceAt() and keyPicture(): a body at x 10.4 has phase 0.4 and starts at 1.4 in its
// picture, which is laid at 10 - 1 = 9, and 9 + 1.4 is 10.4 again. floor() keeps this true for
// negative positions, where a bare cast would round towards zero.
QPoint keyPictureOrigin(const QRectF& body) {
    return QPoint(int(std::floor(body.x())) - kAround, int(std::floor(body.y())) - kAround);
}

KeyFace keyFaceAt(const QRectF& body, const QString& caption, bool control, bool pressed, qreal ratio) {
    const QPointF phase = body.topLeft() - QPointF(std::floor(body.x()), std::floor(body.y()));
    return {body.size(), phase, caption, control, pressed, ratio};
}

QImage keyPicture(const KeyFace& face) {
    const QRectF body(face.phase + QPointF(kAround, kAround), face.size);
    // A body 40.5 wide at phase 0.4 ends at 41.9, so the picture is 42 + 1 = 43 wide.
    const QSize size(int(std::ceil(body.right())) + kAround, int(std::ceil(body.bottom())) + kBelow);
    QImage picture = transparentPicture(size, face.ratio);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    drawKey(painter, body, face.caption, face.control, face.pressed);
    return picture;
}

QImage keyboardGroundPicture(const QSize& size, qreal ratio) {
    QImage picture = transparentPicture(size, ratio);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    drawKeyboardGround(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return picture;
}

KeyboardPictures::~KeyboardPictures() {
    if (m_ahead.valid())
        m_ahead.wait();
}

void KeyboardPictures::drawAhead(const QSize& groundSize, qreal ratio, const QList<KeyFace>& faces) {
    // An earlier task is collected first; assigning over its future would wait for it and lose its
    // pictures.
    takeAhead();
    // The task works on copies and captures no member, so the object needs no lock.
    m_ahead = std::async(std::launch::async, [groundSize, ratio, faces] {
        Drawn drawn{keyboardGroundPicture(groundSize, ratio), {}};
        for (const KeyFace& face : faces)
            if (!drawn.faces.contains(face))
                drawn.faces.insert(face, keyPicture(face));
        return drawn;
    });
}

// Waits for a running task. get() leaves the future invalid, so later calls return at once.
void KeyboardPictures::takeAhead() {
    if (!m_ahead.valid())
        return;
    Drawn drawn = m_ahead.get();
    if (m_ground.isNull())
        m_ground = drawn.ground;
    m_faces.insert(drawn.faces);
}

QImage KeyboardPictures::ground(const QSize& size, qreal ratio) {
    takeAhead();
    if (m_ground.deviceIndependentSize() != QSizeF(size) || m_ground.devicePixelRatio() != ratio)
        m_ground = keyboardGroundPicture(size, ratio);
    return m_ground;
}

QImage KeyboardPictures::face(const KeyFace& face) {
    takeAhead();
    auto kept = m_faces.constFind(face);
    if (kept == m_faces.constEnd())
        kept = m_faces.insert(face, keyPicture(face));
    return *kept;
}

void KeyboardPictures::forget() {
    takeAhead();
    m_ground = QImage();
    m_faces.clear();
}

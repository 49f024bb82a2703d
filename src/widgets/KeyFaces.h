#pragma once

#include <QFont>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRectF>
#include <QSize>
#include <QString>

#include <future>

class QPainter;

// One key of the touch keyboard as it looks: its body's size and where the body starts within
// its first pixel (a picture kept for one key is laid on every key that matches it whole).
struct KeyFace {
    QSizeF size;
    QPointF phase; // 0 <= x, y < 1
    QString caption;
    bool control = false; // a key that types no text: Invio, the backspace
    bool pressed = false;
    qreal ratio = 1;

    friend bool operator==(const KeyFace& a, const KeyFace& b) {
        return a.size == b.size && a.phase == b.phase && a.caption == b.caption && a.control == b.control &&
               a.pressed == b.pressed && a.ratio == b.ratio;
    }
};
size_t qHash(const KeyFace& face, size_t seed = 0);

// The font of a key's caption.
QFont keyCaptionFont(bool control);
// The key whose body is `body`, with its shadow and its caption.
void drawKey(QPainter& painter, const QRectF& body, const QString& caption, bool control, bool pressed);
// The see-through rounded ground the keys stand on.
void drawKeyboardGround(QPainter& painter, const QRectF& area);

// The face of the key whose body is `body`, and the pixel where its picture is laid.
KeyFace keyFaceAt(const QRectF& body, const QString& caption, bool control, bool pressed, qreal ratio);
QPoint keyPictureOrigin(const QRectF& body);
// The key alone on a transparent picture: laid at keyPictureOrigin() it shows as drawKey() would.
QImage keyPicture(const KeyFace& face);
QImage keyboardGroundPicture(const QSize& size, qreal ratio);

// The keyboard's pictures, each drawn once and kept: its first paint would otherwise draw every
// key's gradients, outlines and caption while the login waits for it. Those of the keys at rest
// may be drawn on another thread while the window is still being built.
class KeyboardPictures {
public:
    KeyboardPictures() = default;
    KeyboardPictures(const KeyboardPictures&) = delete;
    KeyboardPictures& operator=(const KeyboardPictures&) = delete;
    ~KeyboardPictures();

    void drawAhead(const QSize& groundSize, qreal ratio, const QList<KeyFace>& faces);
    QImage ground(const QSize& size, qreal ratio);
    QImage face(const KeyFace& face);
    // After a change of size: the pictures kept would never be asked for again.
    void forget();

private:
    struct Drawn {
        QImage ground;
        QHash<KeyFace, QImage> faces;
    };
    void takeAhead();

    std::future<Drawn> m_ahead;
    QImage m_ground;
    QHash<KeyFace, QImage> m_faces;
};

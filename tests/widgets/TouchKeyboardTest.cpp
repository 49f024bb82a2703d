#include "widgets/TouchKeyboard.h"
#include "widgets/KeyFaces.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The largest difference of one colour channel between two pictures of the same size: a key laid
// from a kept picture is blended once instead of layer by layer, so it may round differently.
int largestDifference(const QImage& a, const QImage& b) {
    const QImage left = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage right = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (left.size() != right.size())
        return 256;
    int largest = 0;
    for (int y = 0; y < left.height(); ++y) {
        const auto* l = reinterpret_cast<const QRgb*>(left.constScanLine(y));
        const auto* r = reinterpret_cast<const QRgb*>(right.constScanLine(y));
        for (int x = 0; x < left.width(); ++x)
            for (const int shift : {0, 8, 16, 24})
                largest = std::max(largest, std::abs(int((l[x] >> shift) & 0xFF) - int((r[x] >> shift) & 0xFF)));
    }
    return largest;
}

QImage backdrop(const QSize& size) {
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(QColor(0x7A, 0x9C, 0xB4));
    return picture;
}

// The keyboard as it shows over a window's ground.
QImage shown(TouchKeyboard& keyboard) {
    QImage picture = backdrop(keyboard.size());
    keyboard.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    return picture;
}

// The keyboard as drawn key by key, with the key `pressed` down.
QImage drawnAnew(const TouchKeyboard& keyboard, int pressed) {
    QImage picture = backdrop(keyboard.size());
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    drawKeyboardGround(painter, QRectF(keyboard.rect()));
    for (int i = 0; i < keyboard.keyCount(); ++i) {
        const bool control = keyboard.keyFont(i).pixelSize() != keyCaptionFont(false).pixelSize();
        drawKey(painter, keyboard.keyRect(i), keyboard.keyCaption(i), control, i == pressed);
    }
    return picture;
}

void sendMouse(QWidget& widget, QEvent::Type type, const QPointF& where) {
    QMouseEvent event(type, where, widget.mapToGlobal(where), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

} // namespace

// A kept picture is laid on the pixel grid where the key's body may start half-way into a
// pixel: each look and caption, at each starting place, looks as the key drawn there anew.
TEST(KeyFaces, KeptPictureLooksAsTheKeyDrawnAnew) {
    struct Case {
        QRectF body;
        QString caption;
        bool control;
    };
    const Case cases[] = {
        {{10, 10, 48, 36}, QStringLiteral("Q"), false},
        {{23.5, 52, 48, 36}, QStringLiteral("A"), false},
        {{50.75, 94.25, 48, 36}, QStringLiteral("\u00C8"), false},
        {{12.5, 30.5, 102, 36}, QStringLiteral("Invio"), true},
        {{7, 8.5, 75, 36}, QStringLiteral("\u232B"), true},
    };
    for (const Case& c : cases) {
        for (const bool pressed : {false, true}) {
            QImage anew = backdrop({160, 160});
            {
                QPainter painter(&anew);
                painter.setRenderHint(QPainter::Antialiasing);
                drawKey(painter, c.body, c.caption, c.control, pressed);
            }
            QImage laid = backdrop({160, 160});
            {
                QPainter painter(&laid);
                painter.drawImage(keyPictureOrigin(c.body),
                                  keyPicture(keyFaceAt(c.body, c.caption, c.control, pressed, 1)));
            }
            EXPECT_LE(largestDifference(anew, laid), 2)
                << c.caption.toStdString() << " at " << c.body.x() << "," << c.body.y() << " pressed " << pressed;
            EXPECT_NE(anew, backdrop({160, 160}));
        }
    }
}

// The pictures are kept by everything that shows: a key whose caption, look or place within the
// pixel changes gets its own picture, never the one kept for another.
TEST(KeyFaces, KeptPicturesFollowCaptionLookAndPlace) {
    KeyboardPictures pictures;
    const QRectF body(13.5, 10, 48, 36);
    pictures.drawAhead({200, 80}, 1, {keyFaceAt(body, QStringLiteral("A"), false, false, 1)});
    const KeyFace faces[] = {
        keyFaceAt(body, QStringLiteral("A"), false, false, 1),
        keyFaceAt(body, QStringLiteral("a"), false, false, 1),
        keyFaceAt(body, QStringLiteral("\u00C0"), false, false, 1),
        keyFaceAt(body, QStringLiteral("A"), false, true, 1),
        keyFaceAt(body, QStringLiteral("A"), true, false, 1),
        keyFaceAt(body.translated(0.5, 0), QStringLiteral("A"), false, false, 1),
        keyFaceAt(body, QStringLiteral("A"), false, false, 2),
    };
    QList<QImage> seen;
    for (const KeyFace& face : faces) {
        const QImage kept = pictures.face(face);
        EXPECT_EQ(kept, keyPicture(face)) << face.caption.toStdString();
        EXPECT_EQ(pictures.face(face), kept) << "asked again";
        EXPECT_FALSE(seen.contains(kept)) << face.caption.toStdString();
        seen.append(kept);
    }
    EXPECT_EQ(pictures.ground({200, 80}, 1), keyboardGroundPicture({200, 80}, 1));
    EXPECT_EQ(pictures.ground({300, 80}, 1), keyboardGroundPicture({300, 80}, 1));
}

// The keyboard as it shows, at rest, with a key held down, after its release and at another
// size, is the keyboard drawn key by key.
TEST(TouchKeyboard, ShowsAsDrawnKeyByKeyAtRestPressedAndResized) {
    TouchKeyboard keyboard;
    const int q = keyboard.indexOf(Qt::Key_Q);
    const int enter = keyboard.indexOf(Qt::Key_Return);
    ASSERT_GE(q, 0);
    ASSERT_GE(enter, 0);
    const QImage atRest = shown(keyboard);
    EXPECT_LE(largestDifference(atRest, drawnAnew(keyboard, -1)), 2);

    for (const int key : {q, enter}) {
        sendMouse(keyboard, QEvent::MouseButtonPress, keyboard.keyRect(key).center());
        const QImage down = shown(keyboard);
        EXPECT_LE(largestDifference(down, drawnAnew(keyboard, key)), 2) << key;
        EXPECT_GT(largestDifference(down, drawnAnew(keyboard, -1)), 2) << "the key looks pressed";
        sendMouse(keyboard, QEvent::MouseButtonRelease, keyboard.keyRect(key).center());
        const QImage released = shown(keyboard);
        EXPECT_LE(largestDifference(released, drawnAnew(keyboard, -1)), 2) << key;
    }

    keyboard.resize(keyboard.width() + 51, keyboard.height() + 13);
    const QImage resized = shown(keyboard);
    EXPECT_LE(largestDifference(resized, drawnAnew(keyboard, -1)), 2) << "resized";
}

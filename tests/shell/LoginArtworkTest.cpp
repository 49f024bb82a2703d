#include "shell/LoginArtwork.h"

#include <QPainter>

#include <utility>

#include <gtest/gtest.h>

namespace {

const QString kBackground = QStringLiteral("Background");
const QSize kScreen(1366, 768);

} // namespace

// The login window paints whatever the drawing in advance gives it: it must be the very picture
// the window would draw itself, and only for the size and pixel ratio the window has.
TEST(LoginArtworkTest, APictureDrawnInAdvanceIsTheOneDrawnAtOnceForItsSizeAndRatioOnly) {
    const QImage atOnce = DrawnLoginPicture(kBackground, kScreen, 1);
    ASSERT_EQ(atOnce.size(), kScreen);
    ASSERT_NE(atOnce.pixel(683, 20), 0u) << "the artwork draws something";

    LoginPictureInAdvance advance;
    advance.start(kBackground, kScreen, 1);
    EXPECT_EQ(advance.take(kScreen, 1), atOnce);
    EXPECT_TRUE(advance.take(kScreen, 1).isNull()) << "taken once";

    struct Asked {
        QSize size;
        qreal ratio;
    };
    for (const Asked asked : {Asked{QSize(1024, 768), 1}, Asked{kScreen, 2}}) {
        LoginPictureInAdvance other;
        other.start(kBackground, kScreen, 1);
        EXPECT_TRUE(other.take(asked.size, asked.ratio).isNull()) << asked.size.width() << " at " << asked.ratio;
    }
    EXPECT_TRUE(LoginPictureInAdvance().take(kScreen, 1).isNull()) << "none started";

    const QImage doubled = DrawnLoginPicture(kBackground, kScreen, 2);
    EXPECT_EQ(doubled.size(), kScreen * 2);
    EXPECT_EQ(doubled.devicePixelRatio(), 2);
}

// The login window lays its artwork without filling its screenful first and blending over it: a
// picture drawn on the window's ground must be, pixel for pixel, the transparent one laid on that
// ground, whether drawn at once or in advance; the logo has see-through parts, the artwork none.
TEST(LoginArtworkTest, APictureOnTheWindowsGroundIsTheOneLaidOverThatGround) {
    const QColor ground(0xef, 0xef, 0xef);
    for (const auto& [name, size] :
         {std::pair{kBackground, kScreen}, std::pair{QStringLiteral("Logo"), QSize(104, 104)}}) {
        QImage laid(size, QImage::Format_RGB32);
        laid.fill(ground);
        {
            QPainter painter(&laid);
            painter.drawImage(0, 0, DrawnLoginPicture(name, size, 1));
        }
        const QImage onGround = DrawnLoginPicture(name, size, 1, ground);
        EXPECT_FALSE(onGround.hasAlphaChannel()) << name.toStdString();
        EXPECT_EQ(onGround, laid) << name.toStdString();

        LoginPictureInAdvance advance;
        advance.start(name, size, 1, ground);
        EXPECT_EQ(advance.take(size, 1), onGround) << name.toStdString();
    }
}

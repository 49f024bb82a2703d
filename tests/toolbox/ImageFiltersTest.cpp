/*
 * Checks the picture filters on small grey pictures whose results can be worked out by hand, and
 * on random noise where a picture must come through unchanged. The filters are called directly in
 * imagefilters, through TrkToolsDisplay and through windowTools, which shows its fades in a
 * QLabel.
 */
#include "toolbox/ImageFilters.h"
#include "toolbox/TrkTools.h"
#include "toolbox/ui/WindowTools.h"

#include <QLabel>
#include <QPixmap>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

// A 24-bit picture of grey levels, row by row.
QImage grey(int width, const QList<int>& levels) {
    // The height follows from the number of levels, which must therefore be a multiple of width.
    QImage image(width, static_cast<int>(levels.size()) / width, QImage::Format_RGB888);
    for (int i = 0; i < levels.size(); ++i)
        image.setPixelColor(i % width, i / width, QColor(levels[i], levels[i], levels[i]));
    return image;
}

// Reading red alone is enough, because the three channels of a grey pixel are equal.
QList<int> levels(const QImage& image) {
    QList<int> out;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            out << image.pixelColor(x, y).red();
    return out;
}

QImage noise(int width, int height) {
    QImage image(width, height, QImage::Format_RGB888);
    // Only the 3 * width bytes of pixels are filled: QImage pads its rows to four bytes, so a row
    // of 7 pixels has 21 bytes in use out of 24.
    for (int y = 0; y < height; ++y)
        for (int i = 0; i < 3 * width; ++i)
            image.scanLine(y)[i] = static_cast<uchar>(QRandomGenerator::global()->bounded(256));
    return image;
}

} // namespace

TEST(ImageFilters, AccentuationAgainstHandComputedValues) {
    // Sums are divided by 128, so the centre is 18560 / 128 = 145. The 40 is the sum of the four
    // diagonal neighbours; those outside the picture count as the pixel itself, hence 100 + 3 * 10
    // = 130 for a corner.
    const QImage picture = grey(3, {10, 50, 10, 50, 100, 50, 10, 50, 10});
    // centre 192 * 100 - 16 * 40; corner 192 * 10 - 16 * 130 < 0; edges unchanged
    EXPECT_EQ(levels(imagefilters::accentuated(picture, 16)), QList<int>({0, 50, 0, 50, 145, 50, 0, 50, 0}));
    // 192 * 250 / 128 = 375, which must be capped at 255 instead of wrapping around.
    EXPECT_EQ(levels(imagefilters::accentuated(grey(3, {0, 0, 0, 0, 250, 0, 0, 0, 0}), 16))[4], 255);

    QImage same = noise(7, 5);
    const QImage before = same;
    TrkToolsDisplay::BmpAccentuation(same, 0);
    EXPECT_EQ(same, before);
}

TEST(ImageFilters, SmoothResizeAgainstHandComputedValues) {
    // One pixel wide: the right-hand neighbour is the pixel itself, never the byte after the row.
    EXPECT_EQ(levels(imagefilters::smoothResized(grey(1, {0, 255, 0}), QSize(3, 3))),
              QList<int>({0, 0, 0, 170, 170, 170, 169, 169, 169}));
    EXPECT_EQ(levels(imagefilters::smoothResized(grey(2, {0, 255}), QSize(3, 1))), QList<int>({0, 84, 169}));
    EXPECT_EQ(levels(imagefilters::smoothResized(grey(1, {77}), QSize(4, 2))), QList<int>(8, 77));

    const QImage source = noise(13, 9);
    QImage target(13, 9, QImage::Format_RGB32);
    // At equal size the pixels must be taken over as they are, without any blending.
    TrkToolsDisplay::SmoothResize(source, target);
    EXPECT_EQ(target, source);
    QImage small(6, 4, QImage::Format_RGB888);
    TrkToolsDisplay::SmoothResize(source, small);
    EXPECT_EQ(small.size(), QSize(6, 4));
}

TEST(ImageFilters, FadesEndExactlyOnTheirTarget) {
    QList<int> ramp;
    for (int i = 0; i < 256; ++i)
        ramp << i;
    // The picture holds all 256 levels, so a rounding error at the end of a fade would show on at
    // least one pixel.
    const QImage to = grey(16, ramp);
    const QImage from = noise(16, 16);
    EXPECT_EQ(imagefilters::crossFaded(from, to, 100), to);
    EXPECT_EQ(imagefilters::crossFaded(from, to, 0), from);
    // The last argument is a percentage of the way to the second picture: 200 towards 0 at 40
    // gives 120, and 200 towards 100 gives 160.
    EXPECT_EQ(levels(imagefilters::crossFaded(grey(2, {200, 200}), grey(2, {0, 100}), 40)), QList<int>({120, 160}));
    EXPECT_EQ(levels(imagefilters::crossFaded(grey(1, {200}), grey(2, {0, 100}), 40)), QList<int>({120, 40}))
        << "a smaller picture fades in from black where it has no pixels";

    // Here the scale ends at 32, not 100: 255 * 16 / 32 is 127.5, cut to 127.
    EXPECT_EQ(levels(imagefilters::faded(grey(2, {255, 64}), 16)), QList<int>({127, 32}));
    EXPECT_EQ(levels(imagefilters::faded(grey(2, {255, 64}), 0)), QList<int>({0, 0}));
    EXPECT_EQ(imagefilters::faded(to, 32), to);
}

TEST(ImageFilters, FadesAreShownInTheImage) {
    QLabel image;
    const QImage from = noise(8, 6);
    const QImage to = noise(8, 6);
    windowTools.CrossFade(from, to, &image, 0);
    EXPECT_EQ(image.pixmap().toImage().convertToFormat(QImage::Format_RGB888), to);

    // The label's picture is wider than the bitmap. Fading in must cover only the left 8 columns,
    // leave the rest red and not alter bitmap itself.
    QPixmap wide(20, 6);
    wide.fill(Qt::red);
    image.setPixmap(wide);
    QImage bitmap = noise(8, 6);
    const QImage start = bitmap;
    windowTools.FadeIn(bitmap, &image, 0);
    EXPECT_EQ(bitmap, start);
    const QImage shown = image.pixmap().toImage().convertToFormat(QImage::Format_RGB888);
    EXPECT_EQ(shown.copy(0, 0, 8, 6), start);
    EXPECT_EQ(shown.pixelColor(19, 5), QColor(Qt::red));
}

/*
 * Sharpens, resizes and fades pictures with whole-number arithmetic on 24-bit RGB. Each filter
 * first brings its input to that format through rgb888(), so the loops can step three bytes per
 * pixel, and returns a new picture while the source stays as it was.
 */
#include "toolbox/ImageFilters.h"

#include <algorithm>

namespace imagefilters {

namespace {

QImage rgb888(const QImage& image) {
    return image.format() == QImage::Format_RGB888 ? image : image.convertToFormat(QImage::Format_RGB888);
}

// Rounded a * b / c, as the system's multiply-divide gives it (halves away from zero).
qint64 mulDiv(qint64 a, qint64 b, qint64 c) {
    // Doubling everything lets half of c be added exactly even when c is odd: 5 * 1 / 3 gives 13 /
    // 6 = 2. The rounding holds for a product of 0 or more and a positive c.
    return (2 * a * b + c) / (2 * c);
}

} // namespace

QImage accentuated(const QImage& source, int correction) {
    const QImage src = rgb888(source);
    QImage out(src.size(), QImage::Format_RGB888);
    const int w = src.width();
    const int h = src.height();
    const qint64 c = correction;
    for (int y = 0; y < h; ++y) {
        const uchar* rowAbove = src.constScanLine(y > 0 ? y - 1 : y);
        const uchar* row = src.constScanLine(y);
        const uchar* rowBelow = src.constScanLine(y + 1 < h ? y + 1 : y);
        uchar* target = out.scanLine(y);
        for (int x = 0; x < w; ++x) {
            const bool hasLeft = x > 0;
            const bool hasRight = x + 1 < w;
            for (int ch = 0; ch < 3; ++ch) {
                const int centre = row[3 * x + ch];
                auto at = [&](const uchar* line, bool rowExists, bool columnExists, int dx) -> qint64 {
                    // A corner beyond the edge is replaced by the centre, so it adds no contrast.
                    return rowExists && columnExists ? line[3 * (x + dx) + ch] : centre;
                };
                const qint64 corners = at(rowAbove, y > 0, hasLeft, -1) + at(rowAbove, y > 0, hasRight, 1) +
                                       at(rowBelow, y + 1 < h, hasLeft, -1) + at(rowBelow, y + 1 < h, hasRight, 1);
                // The weights add up to 128, so an even area keeps its colour. With correction 16,
                // centre 100 and four corners of 90, the result is (19200 - 5760) / 128 = 105. A
                // negative correction softens instead.
                const qint64 sum = (128 + 4 * c) * centre - c * corners;
                // Without the clamp, a result above 255 or below 0 would wrap round in the byte.
                target[3 * x + ch] = static_cast<uchar>(std::clamp<qint64>(sum / 128, 0, 255));
            }
        }
    }
    return out;
}

QImage smoothResized(const QImage& source, const QSize& size) {
    const QImage src = rgb888(source);
    if (src.size() == size)
        return src.copy();
    QImage out(size, QImage::Format_RGB888);
    // This has to precede the steps below, which divide by the new width and height.
    if (src.isNull() || size.isEmpty())
        return out;
    const int srcW = src.width();
    const int srcH = src.height();
    // Positions carry 16 fraction bits. From 5 to 10 pixels wide the step is 26214, so x = 5 lies
    // at 131070: pixel 1 plus 65534/65536 of the way to pixel 2.
    const qint64 stepX = mulDiv(srcW - 1, 65536, size.width());
    const qint64 stepY = mulDiv(srcH - 1, 65536, size.height());
    for (int y = 0; y < size.height(); ++y) {
        const qint64 posY = y * stepY;
        const int r0 = static_cast<int>(std::min<qint64>(posY >> 16, srcH - 1));
        const int r1 = r0 + 1 < srcH ? r0 + 1 : r0;
        const qint64 f = posY & 0xFFFF;
        const qint64 iz = 65536 - f;
        // With the extra 1, the four weights add up to 65537, not 65536; full white still comes
        // out as 255 after the shift.
        const qint64 z = f + 1;
        const uchar* line0 = src.constScanLine(r0);
        const uchar* line1 = src.constScanLine(r1);
        uchar* target = out.scanLine(y);
        for (int x = 0; x < size.width(); ++x) {
            const qint64 posX = x * stepX;
            // A one-pixel-wide source has no right-hand neighbour: the pixel itself stands in.
            const int t0 = static_cast<int>(std::min<qint64>(posX >> 16, srcW - 1));
            const int t1 = t0 + 1 < srcW ? t0 + 1 : t0;
            const qint64 g = posX & 0xFFFF;
            const qint64 w2 = (g * iz) >> 16;
            // Taking the remainder, instead of a second product, keeps w1 + w2 exactly equal to iz
            // whatever the rounding.
            const qint64 w1 = iz - w2;
            const qint64 w4 = (g * z) >> 16;
            const qint64 w3 = z - w4;
            for (int ch = 0; ch < 3; ++ch) {
                const qint64 value = w1 * line0[3 * t0 + ch] + w2 * line0[3 * t1 + ch] + w3 * line1[3 * t0 + ch] +
                                     w4 * line1[3 * t1 + ch];
                target[3 * x + ch] = static_cast<uchar>(std::min<qint64>(value >> 16, 255));
            }
        }
    }
    return out;
}

QImage faded(const QImage& start, int step) {
    QImage out = rgb888(start).copy();
    // Step 0 is black and 32 the unchanged picture, as the shift by 5 divides by 32: a value of
    // 200 at step 16 becomes 100.
    const int s = std::clamp(step, 0, 32);
    for (int y = 0; y < out.height(); ++y) {
        uchar* line = out.scanLine(y);
        for (int i = 0; i < 3 * out.width(); ++i)
            line[i] = static_cast<uchar>((line[i] * s) >> 5);
    }
    return out;
}

QImage crossFaded(const QImage& from, const QImage& to, int percent) {
    const QImage a = rgb888(from);
    // The result has the size of the target picture; where the first picture is smaller, its
    // missing pixels count as black.
    QImage out = rgb888(to).copy();
    const int p = std::clamp(percent, 0, 100);
    for (int y = 0; y < out.height(); ++y) {
        const uchar* fromLine = y < a.height() ? a.constScanLine(y) : nullptr;
        uchar* line = out.scanLine(y);
        for (int x = 0; x < out.width(); ++x)
            for (int ch = 0; ch < 3; ++ch) {
                // A value of 200 fading to 100 at 25 percent gives (15000 + 2500) / 100 = 175.
                const int f = fromLine && x < a.width() ? fromLine[3 * x + ch] : 0;
                // Whole numbers only: the last step is exactly the target picture.
                line[3 * x + ch] = static_cast<uchar>((f * (100 - p) + line[3 * x + ch] * p) / 100);
            }
    }
    return out;
}

} // namespace imagefilters

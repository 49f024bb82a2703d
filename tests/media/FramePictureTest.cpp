/*
 * Checks that pictureOfFrame puts the right colours in the right places whatever pixel layout a
 * frame uses. The fillers write one and the same red and blue picture by hand, each for a family
 * of layouts, and a table-driven test compares the converted pixels with it. A frame is mapped
 * before it is filled and unmapped before it is converted. A second test covers full-range luma
 * and a frame without content.
 */
#include "media/FramePicture.h"

#include <QVideoFrame>
#include <QVideoFrameFormat>

#include <gtest/gtest.h>

#include <functional>

namespace {

using Format = QVideoFrameFormat;

// A 4 x 2 frame: its left half red, its right half blue (studio-range BT.601).
struct Yuv {
    uchar y, u, v;
};
// Red works out as 1.164 * (81 - 16) + 1.596 * (240 - 128), about 254, so the round trip is close
// to pure red but not exact.
constexpr Yuv kRed{81, 90, 240};
constexpr Yuv kBlue{41, 240, 110};

Yuv colourAt(int x) {
    return x < 2 ? kRed : kBlue;
}

// Writes the two colours into the mapped planes the way the format lays them out.
using Filler = std::function<void(QVideoFrame&)>;

// Chroma is halved across, so two samples serve four columns. chromaRows is 1 where both rows
// share their chroma and 2 where each row has its own; swapping the plane numbers turns YUV420P
// into YV12.
void fillPlanar(QVideoFrame& f, int uPlane, int vPlane, int chromaRows) {
    for (int row = 0; row < 2; ++row)
        for (int x = 0; x < 4; ++x)
            f.bits(0)[row * f.bytesPerLine(0) + x] = colourAt(x).y;
    for (int row = 0; row < chromaRows; ++row) {
        for (int x = 0; x < 2; ++x) {
            // Sample 0 takes its colour from column 0 (red), sample 1 from column 2 (blue). Rows
            // are stepped by bytesPerLine, as they may be padded beyond the visible width.
            f.bits(uPlane)[row * f.bytesPerLine(uPlane) + x] = colourAt(2 * x).u;
            f.bits(vPlane)[row * f.bytesPerLine(vPlane) + x] = colourAt(2 * x).v;
        }
    }
}

void fillSemiPlanar(QVideoFrame& f, bool uFirst) {
    for (int row = 0; row < 2; ++row)
        for (int x = 0; x < 4; ++x)
            f.bits(0)[row * f.bytesPerLine(0) + x] = colourAt(x).y;
    // One interleaved chroma row serves both picture rows: 90 240 240 110 with U first, 240 90 110
    // 240 with V first.
    for (int x = 0; x < 2; ++x) {
        f.bits(1)[2 * x] = uFirst ? colourAt(2 * x).u : colourAt(2 * x).v;
        f.bits(1)[2 * x + 1] = uFirst ? colourAt(2 * x).v : colourAt(2 * x).u;
    }
}

void fillPacked(QVideoFrame& f, bool yFirst) {
    for (int row = 0; row < 2; ++row) {
        uchar* line = f.bits(0) + row * f.bytesPerLine(0);
        for (int pair = 0; pair < 2; ++pair) {
            const Yuv c = colourAt(2 * pair);
            // Four bytes hold two pixels that share one U and one V. The red pair is 81 90 81 240
            // with Y first and 90 81 240 81 otherwise.
            const uchar bytes[4] = {yFirst ? c.y : c.u, yFirst ? c.u : c.y, yFirst ? c.y : c.v, yFirst ? c.v : c.y};
            std::copy(bytes, bytes + 4, line + 4 * pair);
        }
    }
}

void fillBgrx(QVideoFrame& f) {
    for (int row = 0; row < 2; ++row) {
        uchar* line = f.bits(0) + row * f.bytesPerLine(0);
        for (int x = 0; x < 4; ++x) {
            const uchar bgrx[4] = {uchar(x < 2 ? 0 : 255), 0, uchar(x < 2 ? 255 : 0), 255};
            std::copy(bgrx, bgrx + 4, line + 4 * x);
        }
    }
}

TEST(FramePictureTest, EveryDecoderLayoutGivesTheFramesColoursInTheirPlaces) {
    const struct {
        Format::PixelFormat format;
        Filler fill;
    } cases[] = {
        {Format::Format_YUV420P, [](QVideoFrame& f) { fillPlanar(f, 1, 2, 1); }},
        {Format::Format_YV12, [](QVideoFrame& f) { fillPlanar(f, 2, 1, 1); }},
        {Format::Format_YUV422P, [](QVideoFrame& f) { fillPlanar(f, 1, 2, 2); }},
        {Format::Format_NV12, [](QVideoFrame& f) { fillSemiPlanar(f, true); }},
        {Format::Format_NV21, [](QVideoFrame& f) { fillSemiPlanar(f, false); }},
        {Format::Format_YUYV, [](QVideoFrame& f) { fillPacked(f, true); }},
        {Format::Format_UYVY, [](QVideoFrame& f) { fillPacked(f, false); }},
        {Format::Format_BGRX8888, fillBgrx},
    };
    for (const auto& c : cases) {
        const QString name = Format::pixelFormatToString(c.format);
        QVideoFrame frame(Format(QSize(4, 2), c.format));
        ASSERT_TRUE(frame.map(QVideoFrame::WriteOnly)) << name.toStdString();
        c.fill(frame);
        frame.unmap();
        const QImage picture = pictureOfFrame(frame);
        ASSERT_EQ(picture.size(), QSize(4, 2)) << name.toStdString();
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 4; ++x) {
                const QColor seen = picture.pixelColor(x, y);
                const QColor wanted = x < 2 ? QColor(255, 0, 0) : QColor(0, 0, 255);
                // A margin of 3 absorbs the rounding of the YUV conversion, yet swapped U and V or
                // swapped halves would miss by far more.
                EXPECT_LE(qAbs(seen.red() - wanted.red()), 3) << name.toStdString() << " at " << x << "," << y;
                EXPECT_LE(qAbs(seen.green() - wanted.green()), 3) << name.toStdString() << " at " << x << "," << y;
                EXPECT_LE(qAbs(seen.blue() - wanted.blue()), 3) << name.toStdString() << " at " << x << "," << y;
            }
        }
    }
}

TEST(FramePictureTest, FullRangeAndAnEmptyFrame) {
    QVideoFrameFormat format(QSize(2, 2), Format::Format_YUV420P);
    format.setColorRange(Format::ColorRange_Full);
    QVideoFrame frame(format);
    ASSERT_TRUE(frame.map(QVideoFrame::WriteOnly));
    // Studio range would stretch these greys to white and black.
    std::fill(frame.bits(0), frame.bits(0) + frame.bytesPerLine(0), uchar(235));
    std::fill(frame.bits(0) + frame.bytesPerLine(0), frame.bits(0) + 2 * frame.bytesPerLine(0), uchar(16));
    // A 2 x 2 frame has a single sample in each chroma plane; 128 is neutral, so each grey must
    // come out exactly equal to its luma.
    frame.bits(1)[0] = 128;
    frame.bits(2)[0] = 128;
    frame.unmap();
    const QImage picture = pictureOfFrame(frame);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.pixel(0, 0), qRgb(235, 235, 235));
    EXPECT_EQ(picture.pixel(1, 1), qRgb(16, 16, 16));

    EXPECT_TRUE(pictureOfFrame(QVideoFrame()).isNull());
}

} // namespace

/*
 * Turns a video frame into a QImage by mapping its planes and working out the pixels on the
 * processor. pictureOfFrame() picks the path: a YUV layout from layoutOf() goes to yuvPicture(), a
 * 32-bit RGB format to rgbPicture(), the rest to Qt's own conversion. Both helpers need the frame
 * mapped and check the plane sizes before reading; a null image means no picture could be made.
 */
#include "FramePicture.h"

#include <QVideoFrame>
#include <QVideoFrameFormat>

#include <algorithm>
#include <optional>

namespace {

// Where a pixel's luma and chroma bytes lie in a mapped frame.
struct YuvLayout {
    int yPlane = 0;
    int yStep = 1;
    int yOffset = 0;
    int uPlane = 1;
    int vPlane = 2;
    int chromaStep = 1;
    int uOffset = 0;
    int vOffset = 0;
    // Chroma subsampling across and down, as powers of two.
    int xShift = 1;
    int yShift = 1;
};

std::optional<YuvLayout> layoutOf(QVideoFrameFormat::PixelFormat format) {
    YuvLayout layout;
    switch (format) {
    case QVideoFrameFormat::Format_YUV420P:
        return layout;
    case QVideoFrameFormat::Format_YV12:
        std::swap(layout.uPlane, layout.vPlane);
        return layout;
    case QVideoFrameFormat::Format_YUV422P:
        layout.yShift = 0;
        return layout;
    case QVideoFrameFormat::Format_NV12:
    case QVideoFrameFormat::Format_NV21:
        // Both chroma samples share plane 1 in pairs; NV12 stores U first, NV21 V first.
        layout.uPlane = layout.vPlane = 1;
        layout.chromaStep = 2;
        (format == QVideoFrameFormat::Format_NV12 ? layout.vOffset : layout.uOffset) = 1;
        return layout;
    case QVideoFrameFormat::Format_YUYV:
    case QVideoFrameFormat::Format_UYVY: {
        const bool yuyv = format == QVideoFrameFormat::Format_YUYV;
        // Four bytes carry two pixels. In YUYV, pixel 3 has its luma at byte 6, and its chroma
        // group starts at 4, with U at 5 and V at 7.
        layout.yStep = 2;
        layout.yOffset = yuyv ? 0 : 1;
        layout.uPlane = layout.vPlane = 0;
        layout.chromaStep = 4;
        layout.uOffset = yuyv ? 1 : 0;
        layout.vOffset = yuyv ? 3 : 2;
        layout.yShift = 0;
        return layout;
    }
    default:
        return std::nullopt;
    }
}

// One YCbCr matrix with its range, in 1/1024.
struct Coefficients {
    // Luma value of black, subtracted before scaling: 16 in limited range, 0 in full.
    int black;
    int luma;
    int redV;
    int greenU;
    int greenV;
    int blueU;
};

Coefficients coefficientsOf(const QVideoFrameFormat& format) {
    const bool full = format.colorRange() == QVideoFrameFormat::ColorRange_Full;
    const bool bt709 = format.colorSpace() == QVideoFrameFormat::ColorSpace_BT709;
    if (full)
        return bt709 ? Coefficients{0, 1024, 1613, -192, -479, 1900} : Coefficients{0, 1024, 1436, -352, -731, 1815};
    // Limited range, also taken when the range is unknown: luma 235 gives (235 - 16) * 1192 =
    // 261048, which channel() rounds to 255.
    return bt709 ? Coefficients{16, 1192, 1836, -218, -546, 2163} : Coefficients{16, 1192, 1634, -401, -833, 2066};
}

int channel(int value) {
    // Adding 512, half of 1024, rounds to nearest; the clamp catches sums outside a byte.
    return std::clamp((value + 512) >> 10, 0, 255);
}

// The mapped plane holds `rows` lines of at least `rowBytes` each.
bool planeHolds(const QVideoFrame& frame, int plane, int rows, int rowBytes) {
    if (plane >= frame.planeCount() || rows < 1)
        return false;
    const qint64 stride = frame.bytesPerLine(plane);
    // The last line may lack its padding: 3 lines of 50 bytes at stride 64 need 178, not 192.
    return stride >= rowBytes && stride * (rows - 1) + rowBytes <= frame.mappedBytes(plane);
}

QImage yuvPicture(const QVideoFrame& frame, const YuvLayout& l) {
    const int width = frame.width();
    const int height = frame.height();
    // Rounded up, so an odd last row keeps its chroma: height 5 at shift 1 gives 3 rows.
    const int chromaRows = (height + (1 << l.yShift) - 1) >> l.yShift;
    const int chromaBytes = ((width - 1) >> l.xShift) * l.chromaStep + std::max(l.uOffset, l.vOffset) + 1;
    if (!planeHolds(frame, l.yPlane, height, (width - 1) * l.yStep + l.yOffset + 1) ||
        !planeHolds(frame, l.uPlane, chromaRows, chromaBytes) || !planeHolds(frame, l.vPlane, chromaRows, chromaBytes))
        return {};
    QImage picture(width, height, QImage::Format_RGB32);
    if (picture.isNull())
        return {};
    const Coefficients c = coefficientsOf(frame.surfaceFormat());
    for (int row = 0; row < height; ++row) {
        const uchar* luma = frame.bits(l.yPlane) + qint64(row) * frame.bytesPerLine(l.yPlane) + l.yOffset;
        const int chromaRow = row >> l.yShift;
        const uchar* u = frame.bits(l.uPlane) + qint64(chromaRow) * frame.bytesPerLine(l.uPlane) + l.uOffset;
        const uchar* v = frame.bits(l.vPlane) + qint64(chromaRow) * frame.bytesPerLine(l.vPlane) + l.vOffset;
        auto* out = reinterpret_cast<QRgb*>(picture.scanLine(row));
        for (int x = 0; x < width; ++x) {
            const int y = (int(luma[x * l.yStep]) - c.black) * c.luma;
            // Neighbouring pixels share a chroma sample: in NV12, x 4 and x 5 both read at 4.
            const int at = (x >> l.xShift) * l.chromaStep;
            const int cb = int(u[at]) - 128;
            const int cr = int(v[at]) - 128;
            out[x] = qRgb(channel(y + c.redV * cr), channel(y + c.greenU * cb + c.greenV * cr), channel(y + c.blueU * cb));
        }
    }
    return picture;
}

QImage rgbPicture(const QVideoFrame& frame, QImage::Format format) {
    const int width = frame.width();
    const int height = frame.height();
    if (!planeHolds(frame, 0, height, width * 4))
        return {};
    // The QImage only wraps the mapped memory; copy() detaches it before unmap().
    return QImage(frame.bits(0), width, height, frame.bytesPerLine(0), format).copy();
}

} // namespace

QImage pictureOfFrame(const QVideoFrame& source) {
    // map() is not const, so it is called on a copy of the handle, which shares the frame's data.
    QVideoFrame frame = source;
    if (!frame.isValid() || frame.width() < 1 || frame.height() < 1)
        return {};
    const std::optional<YuvLayout> layout = layoutOf(frame.pixelFormat());
    const QImage::Format rgb = QVideoFrameFormat::imageFormatFromPixelFormat(frame.pixelFormat());
    // rgbPicture() counts four bytes a pixel, so other depths go to toImage().
    const bool rgb32 = rgb != QImage::Format_Invalid && QImage::toPixelFormat(rgb).bitsPerPixel() == 32;
    if (!layout && !rgb32)
        return frame.toImage();
    if (!frame.map(QVideoFrame::ReadOnly))
        return {};
    QImage picture = layout ? yuvPicture(frame, *layout) : rgbPicture(frame, rgb);
    frame.unmap();
    return picture;
}

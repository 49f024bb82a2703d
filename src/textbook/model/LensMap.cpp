/*
 * Builds and applies the displacement table behind the textbook lens. mappaLente() asks
 * offsetFor() for the shift of each point of the circle and stores it. renderLente() then copies
 * the page and recolours the points under the circle, with sample() reading the shifted position
 * from the untouched source. The table does not depend on the pointer, so it can be reused while
 * the lens moves.
 */
#include "textbook/model/LensMap.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace lens {

namespace {

// NaN differs from itself, which is what Offset::inside() tests.
constexpr double kOutside = std::numeric_limits<double>::quiet_NaN();

Offset offsetFor(int modo, double dx, double dy, double d, double size, double forza, double fattore) {
    const double radius = size / 2;
    switch (modo) {
    case 1: {
        const double u = std::sqrt(size * size / 4 - dx * dx - dy * dy);
        // On the rim u is 0 and the division below has no result, for instance at dx = -175, dy =
        // 0 with size 350.
        if (u == 0)
            return {kOutside, kOutside};
        return {dx * (forza - u) / u, dy * (forza - u) / u};
    }
    case 2:
        // With fattore 20 and forza 72, a point 72 pixels from the centre takes the colour found
        // at 52, so the page looks 72/52 times larger.
        return {-dx * fattore / forza, -dy * fattore / forza};
    case 3: {
        const double theta = std::atan2(dy, dx);
        const double l = radius - d;
        // The push fades to nothing at the rim: with forza 72 and l = 100 it is 24 pixels.
        return {std::cos(theta) * forza * l / 300, std::sin(theta) * forza * l / 300};
    }
    case 4:
        return {dx * fattore / forza, dy * fattore / forza};
    case 5: {
        // The turn is in radians, 0 on the rim and growing inwards: with radius 175 and forza 72,
        // a point at d = 31 is turned by 2.
        const double alpha = std::atan2(dy, dx) - (radius - d) / forza;
        return {d * std::cos(alpha) - dx, d * std::sin(alpha) - dy};
    }
    case 6: {
        const double theta = std::atan2(dy, dx);
        const double t = forza * std::sin((radius - d) * fattore / radius);
        return {t * std::cos(theta), t * std::sin(theta)};
    }
    default:
        return {0, 0};
    }
}

// A pixel of a bottom-up picture, or black outside it.
inline QRgb pixelAt(const QImage& image, int x, int y) {
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
        return 0;
    return reinterpret_cast<const QRgb*>(image.constScanLine(image.height() - 1 - y))[x];
}

inline QRgb sample(const QImage& source, double xs, double ys, bool bilineare) {
    // Floor, not a plain cast: -0.5 must give pixel -1, which is outside and black, where a cast
    // would give 0.
    const double fx = std::floor(xs);
    const double fy = std::floor(ys);
    const int x0 = int(fx);
    const int y0 = int(fy);
    if (!bilineare)
        return pixelAt(source, x0, y0);
    // Weights in 1/256 of the nearer pixel, from the fraction above the floor.
    const int wx = int(std::floor((1 - (xs - fx)) * 256));
    const int wy = int(std::floor((1 - (ys - fy)) * 256));
    const QRgb p00 = pixelAt(source, x0, y0);
    const QRgb p10 = pixelAt(source, x0 + 1, y0);
    const QRgb p11 = pixelAt(source, x0 + 1, y0 + 1);
    const QRgb p01 = pixelAt(source, x0, y0 + 1);
    // The four weights add up to 256 * 256 = 65536, so the shift by 16 in channel() brings the sum
    // back to 0..255.
    const int w00 = wx * wy;
    const int w10 = (256 - wx) * wy;
    const int w11 = (256 - wx) * (256 - wy);
    const int w01 = wx * (256 - wy);
    const auto channel = [&](int shift) {
        return ((int((p00 >> shift) & 0xFF) * w00 + int((p10 >> shift) & 0xFF) * w10 +
                 int((p11 >> shift) & 0xFF) * w11 + int((p01 >> shift) & 0xFF) * w01) >>
                16) &
               0xFF;
    };
    return QRgb(0xFF000000u | (channel(16) << 16) | (channel(8) << 8) | channel(0));
}

} // namespace

Map mappaLente(int modo, int size, double forza, double fattore) {
    Map map;
    map.size = size;
    map.entries.assign(std::size_t(size) * std::size_t(size), Offset{kOutside, kOutside});
    // Dividing by zero would give infinite offsets, which inside() accepts since it rejects only
    // NaN.
    if ((modo == 2 || modo == 4) && forza == 0)
        return map;
    const double radius = size / 2.0;
    for (int i = 0; i < size; ++i) {
        for (int j = 0; j < size; ++j) {
            const double dx = j - size / 2.0;
            const double dy = i - size / 2.0;
            const double d = std::sqrt(dx * dx + dy * dy);
            if (d > radius)
                continue;
            map.entries[std::size_t(i) * std::size_t(size) + std::size_t(j)] =
                offsetFor(modo, dx, dy, d, size, forza, fattore);
        }
    }
    return map;
}

void renderLente(const QImage& source, QImage& work, const Map& map, QPoint pointer, bool bilineare, bool inverti) {
    if (work.size() != source.size() || work.format() != QImage::Format_RGB32)
        work = QImage(source.size(), QImage::Format_RGB32);
    const int H = source.height();
    const int W = source.width();
    // The whole page is copied on every call, which also wipes the lens drawn at the previous
    // pointer position. Rows go over as raw bytes, so the source must hold 32-bit pixels.
    for (int row = 0; row < H; ++row)
        std::memcpy(work.scanLine(row), source.constScanLine(row), std::size_t(W) * sizeof(QRgb));
    const int half = map.size / 2;
    for (int i = 0; i < map.size; ++i) {
        // With H = 1000, pointer y 400 and half 175, map row 0 gives y = 425, which is window row
        // 574.
        const int y = H - pointer.y() - half + i;
        if (y < 0 || y >= H)
            continue;
        auto* line = reinterpret_cast<QRgb*>(work.scanLine(H - 1 - y));
        const Offset* entries = map.entries.data() + std::size_t(i) * std::size_t(map.size);
        for (int j = 0; j < map.size; ++j) {
            const int x = pointer.x() - half + j;
            if (x < 0 || x >= W || !entries[j].inside())
                continue;
            QRgb colour = sample(source, x + entries[j].x, y + entries[j].y, bilineare);
            if (inverti)
                colour = QRgb(0xFF000000u | (~colour & 0x00FFFFFFu));
            line[x] = colour;
        }
    }
}

} // namespace lens

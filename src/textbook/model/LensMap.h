#pragma once

#include <QImage>
#include <QPoint>

#include <vector>

// The textbook lens without a window: a square displacement map around the pointer, computed once
// per lens, and the redraw of the page through it. Pictures are Format_RGB32; rows are counted
// from the bottom, as the lens's map was made for, so a map row i lands on the window row
// Y + S/2 - 1 - i.
namespace lens {

constexpr int kDimensione = 350; // side of the map; the circle's radius is half of it
constexpr int kForza = 72;
constexpr double kFattore = 20.0;
constexpr int kModo = 2; // linear magnification by K / (K - F)

// Where a point of the circle takes its colour from, relative to itself; NaN outside the circle.
struct Offset {
    double x;
    double y;
    bool inside() const { return x == x; }
};

struct Map {
    int size = 0;
    std::vector<Offset> entries; // row-major, size x size
};

// Modes: 1 sphere, 2 linear magnification, 3 radial push, 4 linear reduction, 5 swirl, 6 ripple;
// any other leaves every point in place. Modes 2 and 4 with no strength leave the lens empty.
Map mappaLente(int modo, int size = kDimensione, double forza = kForza, double fattore = kFattore);

// Copies `source` into `work` and draws the lens centred on `pointer` (window coordinates).
// Samples outside the page are black; points of the lens outside the page are skipped.
void renderLente(const QImage& source, QImage& work, const Map& map, QPoint pointer, bool bilineare = true,
                 bool inverti = false);

} // namespace lens

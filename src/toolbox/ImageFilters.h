#pragma once

#include <QImage>
#include <QSize>

// The picture arithmetic of the quiz form's figures and photos, on 24-bit images
// (QImage::Format_RGB888); other formats are converted first. Integer arithmetic throughout, so
// a result is the same on every machine.
namespace imagefilters {

// 3 x 3 sharpening: the centre weighs 128 + 4c, the four corners -c each, the sum is divided by
// 128 (toward zero) and limited to 0..255. Neighbours outside the picture count as the centre.
QImage accentuated(const QImage& source, int correction);

// Bilinear resampling in 16.16 fixed point; a picture of the same size is copied as it is.
QImage smoothResized(const QImage& source, const QSize& size);

// Step 0..32 of a fade from black: every byte times step / 32.
QImage faded(const QImage& start, int step);

// The blend of `from` into `to` at `percent` 0..100, over the size of `to`. Where `from` is
// smaller, its missing pixels count as black.
QImage crossFaded(const QImage& from, const QImage& to, int percent);

} // namespace imagefilters

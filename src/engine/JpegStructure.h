#pragma once

#include <QByteArray>

// The largest picture a photo may declare: far beyond any photo of the bank, and small enough that
// the decoder never allocates more than a few tens of megabytes for one.
inline constexpr qint64 MaxPhotoPixels = 4096 * 4096;

// What the structural check found in the bytes of a JPEG.
enum class JpegStructure {
    Sound,
    NoStartOfImage,     // the bytes do not start with the start-of-image marker
    SegmentOutsideData, // a marker or a segment's length runs past the end of the bytes
    MisplacedMarker,    // no marker where one is due, or one that has no place there
    BadFrameHeader,     // the frame header is cut short, repeated, or declares no picture
    TooManyPixels,      // the frame declares more than MaxPhotoPixels
    BadScanHeader,      // a scan header that is cut short or comes before the frame header
    NoScan,             // the image ends before its first scan
};

// Walks the markers and segments of a JPEG without decoding it: start of image, every segment
// inside the bytes, one frame header with a sane size, a scan after it, and the end-of-image
// marker or the end of the bytes. The decoder is only given what passes.
JpegStructure checkJpegStructure(const QByteArray& jpeg);

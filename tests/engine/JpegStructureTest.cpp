/*
 * Builds JPEG data byte by byte and checks which verdict checkJpegStructure gives on its markers,
 * segment lengths, frame and scan headers. Small helpers make the segments, and each case joins
 * them into an image with at most one thing wrong. A second test runs pictures from Qt's own
 * encoder through the check and through decodeStoredPhoto, then enlarges the declared size in one
 * of them.
 */
#include "engine/JpegStructure.h"
#include "engine/PhotoFile.h"
#include "platform/PhotoMask.h"

#include <QBuffer>
#include <QImageWriter>

#include <gtest/gtest.h>

namespace {

// The length is written high byte first and counts its own two bytes but not the marker: the
// payload "JFIF" gives 4 + 2 = 6, written as 00 06.
QByteArray segment(quint8 marker, const QByteArray& payload) {
    const int length = int(payload.size()) + 2;
    return QByteArray("\xFF") + char(marker) + char(length >> 8) + char(length & 0xFF) + payload;
}

// The payload is the sample precision, then height before width, the component count and three
// bytes for each component. With one component that is 6 + 3 = 9 bytes, and a segment length of
// 11.
QByteArray frame(int width, int height, int components = 1, quint8 marker = 0xC0) {
    QByteArray payload;
    payload += char(8);
    payload += char(height >> 8);
    payload += char(height & 0xFF);
    payload += char(width >> 8);
    payload += char(width & 0xFF);
    payload += char(components);
    for (int c = 0; c < components; ++c)
        payload += QByteArray("\x01\x11\x00", 3);
    return segment(marker, payload);
}

// One count byte, two bytes for each component and three closing bytes. The sizes are passed
// explicitly because the literals contain zero bytes, where a plain C string would end.
QByteArray scan(int components = 1) {
    QByteArray payload(1, char(components));
    for (int c = 0; c < components; ++c)
        payload += QByteArray("\x01\x00", 2);
    return segment(0xDA, payload + QByteArray("\x00\x3F\x00", 3));
}

const QByteArray Soi("\xFF\xD8", 2);
const QByteArray Eoi("\xFF\xD9", 2);
const QByteArray App0 = segment(0xE0, "JFIF");
// Coded data with a stuffed zero, a restart marker and fill bytes in it.
const QByteArray Coded("\x12\x34\xFF\x00\x56\xFF\xD0\x78\xFF\xFF", 10);
// Joined from the constants above, which must stay defined before it, since objects in one file
// are initialised in the order they are written.
const QByteArray Sound = Soi + App0 + frame(40, 30) + scan() + Coded + Eoi;

TEST(JpegStructure, MarkersSegmentsFrameAndScanAreChecked) {
    using J = JpegStructure;
    // Data cut after a scan has begun still counts as sound, while a cut before that is reported.
    // The size limit is on the product: 4096 x 4096 is 16777216 pixels and passes, 4097 x 4096
    // does not. 65535 x 65535 is 4294836225, more than a signed 32-bit number holds, and must
    // still come out as too many. In the frame whose length disagrees, mid(4) drops the marker and
    // length so that the payload can be wrapped again with one byte too many.
    const struct {
        const char* what;
        QByteArray bytes;
        JpegStructure expected;
    } cases[] = {
        {"a whole image", Sound, J::Sound},
        {"bytes after the end of image", Sound + "coda", J::Sound},
        {"cut inside the coded data", Soi + frame(40, 30) + scan() + Coded.left(5), J::Sound},
        {"progressive: tables between scans",
         Soi + frame(40, 30, 3, 0xC2) + scan(3) + Coded + segment(0xC4, "tabella") + scan(1) + Coded + Eoi, J::Sound},
        {"fill bytes and a temporary marker", Soi + "\xFF\xFF\xFF\x01" + frame(40, 30) + scan() + Eoi, J::Sound},
        {"the largest picture allowed", Soi + frame(4096, 4096) + scan() + Eoi, J::Sound},
        {"empty", QByteArray(), J::NoStartOfImage},
        {"no start of image", Eoi + frame(40, 30) + scan() + Eoi, J::NoStartOfImage},
        {"a segment longer than the data", Soi + App0.left(App0.size() - 1), J::SegmentOutsideData},
        {"a segment length under two", Soi + QByteArray("\xFF\xE0\x00\x01", 4) + Sound.mid(2), J::SegmentOutsideData},
        {"cut inside a segment length", Soi + QByteArray("\xFF\xE0\x00", 3), J::SegmentOutsideData},
        {"cut after fill bytes", Soi + QByteArray("\xFF\xFF", 2), J::SegmentOutsideData},
        {"a stray byte between segments", Soi + App0 + "x" + frame(40, 30) + scan() + Eoi, J::MisplacedMarker},
        {"a second start of image", Soi + Soi + frame(40, 30) + scan() + Eoi, J::MisplacedMarker},
        {"a restart before any scan", Soi + QByteArray("\xFF\xD0", 2) + frame(40, 30) + scan() + Eoi,
         J::MisplacedMarker},
        {"no width", Soi + frame(0, 30) + scan() + Eoi, J::BadFrameHeader},
        {"height given later", Soi + frame(40, 0) + scan() + Eoi, J::BadFrameHeader},
        {"no components", Soi + frame(40, 30, 0) + scan() + Eoi, J::BadFrameHeader},
        {"five components", Soi + frame(40, 30, 5) + scan() + Eoi, J::BadFrameHeader},
        {"frame length and components disagree", Soi + segment(0xC0, frame(40, 30).mid(4) + "x") + scan() + Eoi,
         J::BadFrameHeader},
        {"frame header cut short", Soi + segment(0xC1, QByteArray("\x08\x00", 2)) + scan() + Eoi, J::BadFrameHeader},
        {"two frames", Soi + frame(40, 30) + frame(40, 30) + scan() + Eoi, J::BadFrameHeader},
        {"a frame after the scan", Soi + frame(40, 30) + scan() + Coded + frame(40, 30) + Eoi, J::BadFrameHeader},
        {"one pixel too many", Soi + frame(4097, 4096) + scan() + Eoi, J::TooManyPixels},
        {"the largest size the header holds", Soi + frame(65535, 65535, 3) + scan(3) + Eoi, J::TooManyPixels},
        {"a scan before the frame", Soi + scan() + frame(40, 30) + Eoi, J::BadScanHeader},
        {"a scan of no components", Soi + frame(40, 30) + segment(0xDA, QByteArray("\x00\x00\x3F\x00", 4)) + Eoi,
         J::BadScanHeader},
        {"an empty scan header", Soi + frame(40, 30) + segment(0xDA, {}) + Eoi, J::BadScanHeader},
        {"ends before any scan", Soi + App0 + frame(40, 30) + Eoi, J::NoScan},
        {"cut before any scan", Soi + App0 + frame(40, 30), J::NoScan},
    };
    for (const auto& c : cases)
        EXPECT_EQ(checkJpegStructure(c.bytes), c.expected) << c.what;
}

// Returns an empty array when the writer fails, which the caller checks before it uses the data.
QByteArray encoded(const QImage& image, bool progressive) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "JPEG");
    writer.setProgressiveScanWrite(progressive);
    return writer.write(image) ? buffer.data() : QByteArray();
}

TEST(JpegStructure, PicturesOfTheEncoderPassAndAHugeDeclaredSizeIsRefused) {
    QImage colour(64, 48, QImage::Format_RGB32);
    colour.fill(Qt::darkGreen);
    for (const QImage& image : {colour, colour.convertToFormat(QImage::Format_Grayscale8)}) {
        for (const bool progressive : {false, true}) {
            const QByteArray jpeg = encoded(image, progressive);
            ASSERT_FALSE(jpeg.isEmpty());
            EXPECT_EQ(checkJpegStructure(jpeg), JpegStructure::Sound) << image.format() << progressive;
            QImage photo;
            // decodeStoredPhoto expects the bytes in their masked form, so the plain JPEG goes
            // through maskPhoto first.
            EXPECT_TRUE(decodeStoredPhoto(platform::maskPhoto(jpeg), photo));
            EXPECT_EQ(photo.size(), QSize(64, 48));
        }
    }

    QByteArray huge = encoded(colour, false);
    // The marker takes two bytes, the length two and the precision one, so height and width are
    // the four bytes from offset 5. The picture is encoded without progressive scans because its
    // frame then starts with FF C0.
    const qsizetype frameAt = huge.indexOf(QByteArray("\xFF\xC0", 2));
    ASSERT_GT(frameAt, 0);
    huge.replace(frameAt + 5, 4, QByteArray("\xFF\xFF\xFF\xFF", 4));
    EXPECT_EQ(checkJpegStructure(huge), JpegStructure::TooManyPixels);
    QImage photo;
    EXPECT_FALSE(decodeStoredPhoto(platform::maskPhoto(huge), photo));
    EXPECT_TRUE(photo.isNull());
}

} // namespace

/*
 * Checks the marker and segment layout of a JPEG without decoding a pixel. checkJpegStructure runs
 * one Walker over the bytes: walk steps m_pos from marker to marker and hands each segment to
 * readSegment, which moves m_pos past it and then judges its contents. Two flags carry the order
 * rule: a scan counts only after a frame header, and the walk ends as Sound only once a scan was
 * seen.
 */
#include "engine/JpegStructure.h"

namespace {

constexpr quint8 MarkerPrefix = 0xFF;
constexpr quint8 StartOfImage = 0xD8;
constexpr quint8 EndOfImage = 0xD9;
constexpr quint8 StartOfScan = 0xDA;
constexpr quint8 Temporary = 0x01;
constexpr int MaxComponents = 4;

bool isStartOfFrame(quint8 marker) {
    // 0xC4, 0xC8 and 0xCC share the range but are tables and a reserved code, not frames.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool isRestart(quint8 marker) {
    return marker >= 0xD0 && marker <= 0xD7;
}

class Walker {
public:
    explicit Walker(const QByteArray& bytes) : m_bytes(bytes) {}

    JpegStructure walk() {
        // The size is tested first, so bytes 0 and 1 are not read from shorter input; empty input
        // ends here too.
        if (m_bytes.size() < 2 || byte(0) != MarkerPrefix || byte(1) != StartOfImage)
            return JpegStructure::NoStartOfImage;
        m_pos = 2;
        for (;;) {
            // Data that stops inside a scan also arrives here, because skipCodedData then leaves
            // m_pos at the end.
            if (m_pos >= m_bytes.size())
                return m_scanSeen ? JpegStructure::Sound : JpegStructure::NoScan;
            if (byte(m_pos) != MarkerPrefix)
                return JpegStructure::MisplacedMarker;
            while (m_pos < m_bytes.size() && byte(m_pos) == MarkerPrefix)
                ++m_pos; // fill bytes before a marker
            if (m_pos >= m_bytes.size())
                return JpegStructure::SegmentOutsideData;
            // Leaves m_pos on the first length byte, where readSegment expects it.
            const quint8 marker = byte(m_pos++);
            if (marker == EndOfImage)
                return m_scanSeen ? JpegStructure::Sound : JpegStructure::NoScan;
            if (marker == Temporary)
                continue;
            if (marker == StartOfImage || marker == 0x00 || isRestart(marker))
                return JpegStructure::MisplacedMarker;
            const JpegStructure segment = readSegment(marker);
            if (segment != JpegStructure::Sound)
                return segment;
        }
    }

private:
    quint8 byte(qsizetype at) const { return quint8(m_bytes[at]); }
    int word(qsizetype at) const { return byte(at) << 8 | byte(at + 1); }

    // The segment of `marker`, from its length on; a scan also passes over its coded data.
    JpegStructure readSegment(quint8 marker) {
        if (m_bytes.size() - m_pos < 2)
            return JpegStructure::SegmentOutsideData;
        // The length counts its own two bytes: 00 11 gives 17, so 15 bytes of payload, which fits
        // a frame header of three components (6 + 3 * 3).
        const int length = word(m_pos);
        if (length < 2 || m_bytes.size() - m_pos < length)
            return JpegStructure::SegmentOutsideData;
        const qsizetype payload = m_pos + 2;
        const int payloadLength = length - 2;
        // Moved before the payload is judged, so that skipCodedData starts at the first coded byte
        // after a scan header.
        m_pos += length;
        if (isStartOfFrame(marker))
            return readFrameHeader(payload, payloadLength);
        if (marker == StartOfScan) {
            if (!m_frameSeen || !isScanHeader(payload, payloadLength))
                return JpegStructure::BadScanHeader;
            m_scanSeen = true;
            skipCodedData();
        }
        return JpegStructure::Sound;
    }

    JpegStructure readFrameHeader(qsizetype at, int length) {
        if (m_frameSeen || length < 6)
            return JpegStructure::BadFrameHeader;
        const int height = word(at + 1);
        const int width = word(at + 3);
        const int components = byte(at + 5);
        // A height of 0 would be given later in the data, which the decoder does not support.
        if (width == 0 || height == 0 || components == 0 || components > MaxComponents || length != 6 + 3 * components)
            return JpegStructure::BadFrameHeader;
        // Two 16-bit sides can multiply beyond a 32-bit int, hence the qint64. 5000 x 4000 gives
        // 20000000, over the limit of 16777216.
        if (qint64(width) * height > MaxPhotoPixels)
            return JpegStructure::TooManyPixels;
        m_frameSeen = true;
        return JpegStructure::Sound;
    }

    bool isScanHeader(qsizetype at, int length) const {
        if (length < 1)
            return false;
        const int components = byte(at);
        // One count byte, two bytes per component and three closing bytes: three components need
        // exactly 10.
        return components >= 1 && components <= MaxComponents && length == 1 + 2 * components + 3;
    }

    // Coded data runs up to the first marker that is neither a stuffed zero, a restart nor fill.
    void skipCodedData() {
        while (m_pos + 1 < m_bytes.size()) {
            const quint8 next = byte(m_pos + 1);
            // On FF FF D9 the first FF is stepped over as fill, and the second stops the loop with
            // m_pos on the marker's prefix, as walk requires.
            if (byte(m_pos) == MarkerPrefix && next != 0x00 && next != MarkerPrefix && !isRestart(next))
                return;
            ++m_pos;
        }
        m_pos = m_bytes.size();
    }

    // A reference, not a copy: the bytes must outlive the Walker.
    const QByteArray& m_bytes;
    qsizetype m_pos = 0;
    bool m_frameSeen = false;
    bool m_scanSeen = false;
};

} // namespace

JpegStructure checkJpegStructure(const QByteArray& jpeg) {
    return Walker(jpeg).walk();
}

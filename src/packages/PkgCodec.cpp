/*
 * Turns values into tagged little-endian bytes on a QIODevice and back. A reading call takes a
 * one-byte tag, which picks the payload's form, then passes through readRaw, where need checks the
 * count against the bytes left; writes end in writeRaw. Headers, raw 16-bit numbers and plain byte
 * runs carry no tag, so a reader must ask for values in the order they were written.
 * Floating-point values are written as 80-bit extended numbers, converted by bit operations alone.
 */
#include "packages/PkgCodec.h"

#include "packages/JfPkgError.h"
#include "platform/Cp1252.h"

#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cstring>

namespace jfpkg {

namespace {

constexpr int kHeaderSize = 34;
constexpr int kMaxSignature = 31;
constexpr quint64 kIntegerBit = quint64(1) << 63;
constexpr quint64 kFraction52 = (quint64(1) << 52) - 1;

// m / 2^shift rounded to nearest, ties to even.
quint64 roundShift(quint64 m, int shift) {
    if (shift <= 0)
        return m;
    if (shift > 64)
        return 0;
    if (shift == 64)
        return m > kIntegerBit ? 1 : 0;
    const quint64 q = m >> shift;
    const quint64 rest = m & ((quint64(1) << shift) - 1);
    const quint64 half = quint64(1) << (shift - 1);
    return q + ((rest > half || (rest == half && (q & 1))) ? 1 : 0);
}

// The exponent comes in already biased by 16383. The mantissa fills bytes 0 to 7, the sign and
// exponent bytes 8 and 9.
Extended packExtended(bool negative, int exponent, quint64 mantissa) {
    Extended out{};
    qToLittleEndian(mantissa, out.data());
    qToLittleEndian(quint16((negative ? 0x8000 : 0) | (exponent & 0x7FFF)), out.data() + 8);
    return out;
}

} // namespace

// No rounding happens here, since the 53 significant bits fit in 64. For 1.0 the exponent field
// 1023 becomes 16383 and the mantissa is the integer bit alone.
Extended extendedFromDouble(double value) {
    const quint64 bits = std::bit_cast<quint64>(value);
    const bool negative = bits >> 63;
    const int exponent = int((bits >> 52) & 0x7FF);
    const quint64 fraction = bits & kFraction52;
    // Bit 62 is set for each NaN, so a signalling NaN comes out quiet.
    if (exponent == 0x7FF) // infinity, or NaN with its payload kept
        return packExtended(negative, 0x7FFF, kIntegerBit | (fraction ? (fraction << 11) | (kIntegerBit >> 1) : 0));
    if (exponent == 0 && fraction == 0)
        return packExtended(negative, 0, 0);
    if (exponent == 0) { // subnormal double: normal in the wider exponent range
        // The value is fraction * 2^-1074, so its top bit weighs 2^(lead - 1074). The shift moves
        // that bit to the integer bit: fraction 1 has lead 0 and gives exponent 15309 with
        // mantissa 2^63.
        const int lead = 63 - std::countl_zero(fraction);
        return packExtended(negative, lead - 1074 + 16383, fraction << (63 - lead));
    }
    return packExtended(negative, exponent - 1023 + 16383, kIntegerBit | (fraction << 11));
}

double doubleFromExtended(const Extended& value) {
    const quint64 mantissa = qFromLittleEndian<quint64>(value.data());
    const quint16 signExponent = qFromLittleEndian<quint16>(value.data() + 8);
    const quint64 sign = quint64(signExponent >> 15) << 63;
    const int exponent = signExponent & 0x7FFF;
    if (exponent == 0x7FFF) {
        // Drops the integer bit and the low 11 bits, leaving the 52 that a double can hold.
        const quint64 fraction = (mantissa << 1) >> 12;
        if ((mantissa << 1) == 0)
            return std::bit_cast<double>(sign | (quint64(0x7FF) << 52));
        // Bit 51 is forced on, or a NaN whose payload lay only in the dropped bits would turn into
        // infinity.
        return std::bit_cast<double>(sign | (quint64(0x7FF) << 52) | (quint64(1) << 51) | fraction);
    }
    // Zero leaves here with its sign, since the search for a leading bit below needs a nonzero
    // mantissa.
    if (mantissa == 0)
        return std::bit_cast<double>(sign);
    // value = mantissa * 2^scale, whatever the integer bit says
    const int scale = (exponent == 0 ? 1 : exponent) - 16383 - 63;
    const int lead = 63 - std::countl_zero(mantissa);
    int unbiased = lead + scale;
    if (unbiased > 1023)
        return std::bit_cast<double>(sign | (quint64(0x7FF) << 52));
    if (unbiased >= -1022) {
        // Brings the leading bit to bit 52. With the integer bit set, lead is 63 and 11 bits are
        // rounded away.
        quint64 significand = lead >= 52 ? roundShift(mantissa, lead - 52) : mantissa << (52 - lead);
        // A mantissa of all ones rounds up to 2^53; halving it and raising the exponent keeps the
        // value, and past 1023 the result is infinity.
        if (significand >> 53) { // rounding carried into a new bit
            significand >>= 1;
            ++unbiased;
            if (unbiased > 1023)
                return std::bit_cast<double>(sign | (quint64(0x7FF) << 52));
        }
        return std::bit_cast<double>(sign | (quint64(unbiased + 1023) << 52) | (significand & kFraction52));
    }
    // subnormal or zero; a carry into bit 52 lands exactly on the smallest normal
    return std::bit_cast<double>(sign | roundShift(mantissa, -1074 - scale));
}

// The literal stays in pieces because a hex escape takes in every hex digit after it: joined,
// "\x01" and "123456789" would be read as one escape.
QByteArray signatureOf(const char* kindName) {
    return QByteArray("\x01"
                      "123456789"
                      "\x01") +
           QByteArray(kindName);
}

// A header whose length byte was too large has an empty signature, which cannot equal anything
// signatureOf builds.
bool PkgHeader::matches(const QByteArray& expected) const {
    return platform::cp1252::decode(signature).compare(QString::fromLatin1(expected), Qt::CaseInsensitive) == 0;
}

// ---------------------------------------------------------------------------------------------

PkgReader::PkgReader(QIODevice& device) : m_device(device), m_size(device.size()) {}

// Counts from the size taken at construction, so bytes added to the device later are not seen.
qint64 PkgReader::remaining() const {
    return m_size - m_device.pos();
}

// Lengths are stored as signed 32-bit numbers, so a damaged one can be negative and is refused
// here too.
void PkgReader::need(qint64 count) const {
    if (count < 0 || count > remaining())
        raiseReadError();
}

void PkgReader::readRaw(void* into, qint64 count) {
    need(count);
    if (count > 0 && m_device.read(static_cast<char*>(into), count) != count)
        raiseReadError();
}

template <class T> T PkgReader::readLittleEndian() {
    uchar bytes[sizeof(T)];
    readRaw(bytes, sizeof(T));
    return qFromLittleEndian<T>(bytes);
}

quint8 PkgReader::readTag() {
    return readLittleEndian<quint8>();
}

quint16 PkgReader::readRawUInt16() {
    return readLittleEndian<quint16>();
}

// Byte 0 is the signature length, bytes 1 to 31 its text, and bytes 32 and 33 the version, which
// is read even when the length is refused.
PkgHeader PkgReader::readHeader() {
    char raw[kHeaderSize];
    readRaw(raw, kHeaderSize);
    PkgHeader header;
    const int length = quint8(raw[0]);
    if (length <= kMaxSignature) // a longer one matches no signature
        header.signature = QByteArray(raw + 1, length);
    header.version = qFromLittleEndian<quint16>(raw + 32);
    return header;
}

qint32 PkgReader::readInteger() {
    return readIntegerPayload(readTag());
}

// Takes the tag as an argument because readFloat has already consumed it when it falls back to
// integers.
qint32 PkgReader::readIntegerPayload(quint8 tag) {
    switch (tag) {
    case tagInt8:
        return readLittleEndian<qint8>();
    case tagInt16:
        return readLittleEndian<qint16>();
    case tagInt32:
        return readLittleEndian<qint32>();
    default:
        raiseReadError();
    }
}

bool PkgReader::readBoolean() {
    switch (readTag()) {
    case tagFalse:
        return false;
    case tagTrue:
        return true;
    default:
        raiseReadError();
    }
}

QString PkgReader::readString() {
    switch (readTag()) {
    case tagString:
        return platform::cp1252::decode(readBytes(readLittleEndian<quint8>()));
    case tagLString:
        return platform::cp1252::decode(readBytes(readLittleEndian<qint32>()));
    case tagUtf8String:
        return QString::fromUtf8(readBytes(readLittleEndian<qint32>()));
    case tagWString: {
        const qint64 units = readLittleEndian<qint32>();
        // The count is held in 64 bits, so doubling it cannot overflow, and readBytes refuses a
        // bad one before the QString is sized from it.
        const QByteArray bytes = readBytes(units * 2);
        QString text(units, Qt::Uninitialized);
        qFromLittleEndian<char16_t>(bytes.constData(), units, text.data());
        return text;
    }
    default:
        raiseReadError();
    }
}

Extended PkgReader::readExtended() {
    if (readTag() != tagExtended)
        raiseReadError();
    Extended value;
    readRaw(value.data(), value.size());
    return value;
}

// Also accepts the integer tags, with Int64 among them, which readInteger refuses. An Int64 beyond
// 2^53 may be rounded.
double PkgReader::readFloat() {
    const quint8 tag = readTag();
    switch (tag) {
    case tagExtended: {
        Extended value;
        readRaw(value.data(), value.size());
        return doubleFromExtended(value);
    }
    case tagDouble:
        return std::bit_cast<double>(readLittleEndian<quint64>());
    case tagInt64:
        return double(readLittleEndian<qint64>());
    default:
        return readIntegerPayload(tag);
    }
}

QByteArray PkgReader::readBytes(qint64 count) {
    // Checked here as well as in readRaw, because the array is allocated in between.
    need(count);
    QByteArray bytes(count, Qt::Uninitialized);
    readRaw(bytes.data(), count);
    return bytes;
}

// ---------------------------------------------------------------------------------------------

PkgWriter::PkgWriter(QIODevice& device) : m_device(device) {}

void PkgWriter::writeRaw(const void* data, qint64 count) {
    if (count > 0 && m_device.write(static_cast<const char*>(data), count) != count)
        throw EJfPkgError(QStringLiteral("Errore di scrittura: %1").arg(m_device.errorString()));
}

template <class T> void PkgWriter::writeLittleEndian(T value) {
    uchar bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    writeRaw(bytes, sizeof(T));
}

void PkgWriter::writeTag(ValueTag tag) {
    writeLittleEndian<quint8>(tag);
}

void PkgWriter::writeRawUInt16(quint16 value) {
    writeLittleEndian(value);
}

// A signature over 31 bytes is cut, and the zeroed buffer pads a shorter one.
void PkgWriter::writeHeader(const QByteArray& signature, quint16 version) {
    char raw[kHeaderSize] = {};
    const int length = int(qMin<qsizetype>(signature.size(), kMaxSignature));
    raw[0] = char(length);
    std::memcpy(raw + 1, signature.constData(), length);
    qToLittleEndian(version, raw + 32);
    writeRaw(raw, kHeaderSize);
}

// 127 takes two bytes with its tag, 128 takes three and 32768 takes five.
void PkgWriter::writeInteger(qint32 value) {
    if (value >= -128 && value <= 127) {
        writeTag(tagInt8);
        writeLittleEndian<qint8>(qint8(value));
    } else if (value >= -32768 && value <= 32767) {
        writeTag(tagInt16);
        writeLittleEndian<qint16>(qint16(value));
    } else {
        writeTag(tagInt32);
        writeLittleEndian<qint32>(value);
    }
}

void PkgWriter::writeSize(qint64 value) {
    if (value >= INT32_MIN && value <= INT32_MAX)
        return writeInteger(qint32(value));
    writeTag(tagInt64);
    writeLittleEndian<qint64>(value);
}

void PkgWriter::writeBoolean(bool value) {
    writeTag(value ? tagTrue : tagFalse);
}

// UTF-8 is used only when it is shorter than UTF-16. "perché" is 7 bytes against 12 and goes out
// as UTF-8; "è" is 2 against 2 and goes out as UTF-16, as does empty text with a count of 0. Pure
// ASCII takes the code page tags, which decode it to the same characters.
void PkgWriter::writeString(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    if (utf8.size() < 2 * text.size()) {
        const bool ascii = std::all_of(utf8.begin(), utf8.end(), [](char c) { return quint8(c) < 0x80; });
        if (!ascii) {
            writeTag(tagUtf8String);
            writeLittleEndian<qint32>(qint32(utf8.size()));
        } else if (utf8.size() <= 255) {
            writeTag(tagString);
            writeLittleEndian<quint8>(quint8(utf8.size()));
        } else {
            writeTag(tagLString);
            writeLittleEndian<qint32>(qint32(utf8.size()));
        }
        writeRaw(utf8.constData(), utf8.size());
        return;
    }
    writeTag(tagWString);
    writeLittleEndian<qint32>(qint32(text.size()));
    QByteArray units(text.size() * 2, Qt::Uninitialized);
    qToLittleEndian<char16_t>(text.utf16(), text.size(), units.data());
    writeRaw(units.constData(), units.size());
}

void PkgWriter::writeFloat(double value) {
    writeExtended(extendedFromDouble(value));
}

void PkgWriter::writeExtended(const Extended& value) {
    writeTag(tagExtended);
    writeRaw(value.data(), value.size());
}

// Writes neither tag nor length; the reader must know the count to pass to readBytes.
void PkgWriter::writeBytes(const QByteArray& bytes) {
    writeRaw(bytes.constData(), bytes.size());
}

} // namespace jfpkg

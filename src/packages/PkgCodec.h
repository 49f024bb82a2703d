#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

class QIODevice;

// The tagged little-endian value encoding of the package files, and their 34-byte header.
// Every failure (a wrong tag, a stream that ends early, a length beyond the bytes left) throws
// EJfPkgError with the reading error, before anything is allocated for it.

namespace jfpkg {

enum ValueTag : quint8 {
    tagInt8 = 2,
    tagInt16 = 3,
    tagInt32 = 4,
    tagExtended = 5,
    tagString = 6,
    tagFalse = 8,
    tagTrue = 9,
    tagLString = 12,
    tagWString = 18,
    tagInt64 = 19,
    tagUtf8String = 20,
    tagDouble = 21,
};

// An x87 80-bit extended float as stored: 64-bit mantissa with its integer bit, then sign and
// 15-bit exponent, little-endian.
using Extended = std::array<quint8, 10>;
Extended extendedFromDouble(double value);
double doubleFromExtended(const Extended& value); // rounded to nearest; out of range gives ±inf or 0

// "\x01" "123456789" "\x01" + kind name ("JfPkgImages", "JfPkgImage", "JfPkgStrings", "JfPkgVars").
QByteArray signatureOf(const char* kindName);

struct PkgHeader {
    QByteArray signature; // the L signature bytes as stored
    quint16 version = 0;
    bool matches(const QByteArray& expected) const; // ignoring letter case
};

class PkgReader {
public:
    // The device must be open and random-access: every length is checked against what it holds.
    explicit PkgReader(QIODevice& device);

    qint64 remaining() const;
    PkgHeader readHeader();

    qint32 readInteger();
    bool readBoolean();
    QString readString();
    double readFloat();
    Extended readExtended(); // only tag 5, kept bit for bit
    QByteArray readBytes(qint64 count);
    quint16 readRawUInt16();

private:
    quint8 readTag();
    qint32 readIntegerPayload(quint8 tag);
    void readRaw(void* into, qint64 count);
    template <class T> T readLittleEndian();
    void need(qint64 count) const;

    QIODevice& m_device;
    qint64 m_size;
};

class PkgWriter {
public:
    explicit PkgWriter(QIODevice& device);

    void writeHeader(const QByteArray& signature, quint16 version);
    void writeInteger(qint32 value); // in the smallest integer tag
    void writeSize(qint64 value);    // as writeInteger, or Int64 beyond 32 bits
    void writeBoolean(bool value);
    void writeString(const QString& text);
    void writeFloat(double value);
    void writeExtended(const Extended& value);
    void writeBytes(const QByteArray& bytes);
    void writeRawUInt16(quint16 value);

private:
    void writeTag(ValueTag tag);
    void writeRaw(const void* data, qint64 count);
    template <class T> void writeLittleEndian(T value);

    QIODevice& m_device;
};

} // namespace jfpkg

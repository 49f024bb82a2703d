/*
 * Pins down the tagged binary encoding of packages, value by value, in both directions. Writer
 * tests collect the bytes in a buffer and compare them with literal hex, often reading them back
 * as well; reader tests start from literal hex, which also covers tags and values that the writer
 * tests do not produce. Failures are turned into text by a guard, and malformed input of every
 * kind tried here gives the same message. The last test ties the codec's header to the one the
 * fixtures build by hand.
 */
#include "PkgBytes.h"

#include "packages/JfPkgError.h"
#include "packages/PkgCodec.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace jfpkg;

namespace {

// QBuffer writes straight into the array it was given, so the bytes need no close before they are
// returned.
QByteArray written(const std::function<void(PkgWriter&)>& write) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    PkgWriter writer(buffer);
    write(writer);
    return bytes;
}

// Runs `read` over the bytes; answers the error text, or empty when it succeeded.
QString readError(const QByteArray& bytes, const std::function<void(PkgReader&)>& read) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    PkgReader reader(buffer);
    QString error;
    guard(&error, [&] { read(reader); });
    return error;
}

// T follows from the member function passed, so readString yields a QString and readFloat a
// floating-point value. No guard stands around the read, so the bytes must be well formed;
// malformed ones belong in readError.
template <class T> T readBack(const QByteArray& bytes, T (PkgReader::*read)()) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    PkgReader reader(buffer);
    return (reader.*read)();
}

} // namespace

TEST(PkgCodec, StringsTakeTheTagTheirBytesAsk) {
    struct Case {
        QString text;
        QByteArray expected;
    };
    const QString e = QString::fromUtf8("è");
    // ASCII text takes tag 06 with a one-byte length up to 255 characters, then 0c with a
    // four-byte one: 300 is 0x012c, stored as 2c010000. Other text takes the shorter of UTF-16
    // (12, length in units) and UTF-8 (14, length in bytes), and a tie goes to UTF-16. "è" needs 2
    // bytes either way, so 12; "èa" needs 4 against 3, so 14.
    const Case cases[] = {
        {QString(), QByteArray::fromHex("1200000000")},
        {QStringLiteral("Signal"), QByteArray::fromHex("06065369676e616c")},
        {QString(255, QLatin1Char('a')), QByteArray::fromHex("06ff") + QByteArray(255, 'a')},
        {QString(300, QLatin1Char('a')), QByteArray::fromHex("0c2c010000") + QByteArray(300, 'a')},
        {e, QByteArray::fromHex("1201000000e800")},                      // 2 UTF-8 bytes for 1 unit
        {e + QLatin1Char('a'), QByteArray::fromHex("1403000000c3a861")}, // 3 bytes for 2 units
        {QString::fromUtf8("€"), QByteArray::fromHex("1201000000ac20")},
    };
    for (const Case& c : cases) {
        const QByteArray bytes = written([&](PkgWriter& w) { w.writeString(c.text); });
        EXPECT_EQ(bytes.toHex(), c.expected.toHex()) << c.text.left(10).toStdString();
        EXPECT_EQ(readBack(bytes, &PkgReader::readString), c.text);
    }
}

TEST(PkgCodec, AnsiTagsAreWindows1252) {
    // Bytes 80 and 93 tell the code page apart from Latin-1, where they are control characters and
    // not the euro sign and the opening quote.
    EXPECT_EQ(readBack(QByteArray::fromHex("060380e9ff"), &PkgReader::readString), QString::fromUtf8("€éÿ"));
    EXPECT_EQ(readBack(QByteArray::fromHex("0c0200000093e0"), &PkgReader::readString), QString::fromUtf8("“à"));
}

TEST(PkgCodec, IntegersTakeTheSmallestTag) {
    struct Case {
        qint64 value;
        const char* hex;
    };
    // The values sit on both sides of each limit: 127 still fits one byte under tag 02, 128 needs
    // two under 03, 32768 four under 04. Bytes are little-endian two's complement, so -32769,
    // which is 0xffff7fff, is stored as ff7fffff.
    const Case cases[] = {
        {0, "0200"},        {127, "027f"},         {-128, "0280"},         {128, "038000"},
        {-32768, "030080"}, {32768, "0400800000"}, {-32769, "04ff7fffff"}, {INT32_MAX, "04ffffff7f"},
    };
    for (const Case& c : cases) {
        const QByteArray bytes = written([&](PkgWriter& w) { w.writeInteger(qint32(c.value)); });
        EXPECT_EQ(bytes.toHex(), QByteArray(c.hex)) << c.value;
        EXPECT_EQ(readBack(bytes, &PkgReader::readInteger), c.value);
    }
    EXPECT_EQ(written([](PkgWriter& w) { w.writeSize(300); }).toHex(), QByteArray("032c01"));
    // Sizes can outgrow 32 bits: 5000000000 is 0x12a05f200 and takes tag 13 with eight bytes.
    EXPECT_EQ(written([](PkgWriter& w) { w.writeSize(5000000000LL); }).toHex(), QByteArray("1300f2052a01000000"));
    // A Boolean is its tag alone, 09 or 08, with no byte after it.
    EXPECT_EQ(written([](PkgWriter& w) {
                  w.writeBoolean(true);
                  w.writeBoolean(false);
              }).toHex(),
              QByteArray("0908"));
}

TEST(PkgCodec, ExtendedFloatsRoundTrip) {
    struct Case {
        double value;
        const char* hex; // the ten bytes as stored
    };
    // Eight little-endian mantissa bytes with an explicit leading bit come first, then sign and
    // exponent with a bias of 16383. For -2.5, that is -1.25 × 2, the mantissa begins with a0 and
    // the exponent 0x4000 plus the sign bit gives 00c0. The smallest subnormal double, 2^-1074, is
    // a normal number here: 16383 - 1074 = 0x3bcd.
    const Case cases[] = {
        {0.0, "00000000000000000000"},
        {-0.0, "00000000000000000080"},
        {1.0, "0000000000000080ff3f"},
        {-2.5, "00000000000000a000c0"},
        {0.1, "00d0cccccccccccc fb3f"},
        {std::numeric_limits<double>::max(), "00f8ffffffffffff fe43"},
        {std::numeric_limits<double>::denorm_min(), "0000000000000080cd3b"},
        {std::numeric_limits<double>::infinity(), "0000000000000080ff7f"},
    };
    for (const Case& c : cases) {
        const QByteArray expected = QByteArray::fromHex(QByteArray(c.hex).replace(' ', ""));
        const Extended bytes = extendedFromDouble(c.value);
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(bytes.data()), 10).toHex(), expected.toHex()) << c.value;
        const double back = doubleFromExtended(bytes);
        EXPECT_EQ(back, c.value);
        // -0.0 compares equal to 0.0, so only the sign bit shows that the sign survived.
        EXPECT_EQ(std::signbit(back), std::signbit(c.value));
    }
    // NaN is unequal even to itself and would fail the comparison in the loop, so it is tested
    // apart.
    EXPECT_TRUE(std::isnan(doubleFromExtended(extendedFromDouble(std::nan("")))));
}

TEST(PkgCodec, ExtendedValuesBeyondDoubleAreRounded) {
    auto fromHex = [](const char* hex) {
        Extended e;
        const QByteArray bytes = QByteArray::fromHex(hex);
        // The hex must give ten bytes, the size of an extended value; fromHex skips the blank that
        // one of the strings contains.
        std::copy(bytes.begin(), bytes.end(), e.begin());
        return doubleFromExtended(e);
    };
    EXPECT_EQ(fromHex("cdccccccccccccccfb3f"), 0.1);                                      // the true 0.1
    EXPECT_EQ(fromHex("000000000000008000 7c"), std::numeric_limits<double>::infinity()); // 2^(0x7C00-16383)
    EXPECT_EQ(fromHex("00000000000000800004"), 0.0);                                      // far below subnormal
    EXPECT_EQ(fromHex("0000000000000080cc3b"), 0.0);  // half the smallest subnormal: ties to even
    // Exponent field 0x3fff means 2^0, and the mantissa 0x40... has its leading bit clear, so it
    // counts as one half; the sign bit makes it -0.5.
    EXPECT_EQ(fromHex("0000000000000040ffbf"), -0.5); // an unnormal reads by its value
}

TEST(PkgCodec, FloatsAcceptEveryNumericTag) {
    // Besides the ten-byte form under 05, a float may be stored as an eight-byte double (15), a
    // small integer (02) or an Int64 (13).
    EXPECT_EQ(readBack(QByteArray::fromHex("05 0000000000000080ff3f").replace(' ', ""), &PkgReader::readFloat), 1.0);
    EXPECT_EQ(readBack(QByteArray::fromHex("15000000000000f83f"), &PkgReader::readFloat), 1.5);
    EXPECT_EQ(readBack(QByteArray::fromHex("02fe"), &PkgReader::readFloat), -2.0);
    EXPECT_EQ(readBack(QByteArray::fromHex("1300f2052a01000000"), &PkgReader::readFloat), 5e9);
}

TEST(PkgCodec, WrongTagsAndShortStreamsAreReadingErrors) {
    const QString error = QStringLiteral("Invalid property value");
    EXPECT_EQ(readError(QByteArray::fromHex("0600"), [](PkgReader& r) { r.readInteger(); }), error);
    EXPECT_EQ(readError(QByteArray::fromHex("02"), [](PkgReader& r) { r.readBoolean(); }), error);
    EXPECT_EQ(readError(QByteArray::fromHex("13"), [](PkgReader& r) { r.readInteger(); }), error); // Int64: floats only
    EXPECT_EQ(readError(QByteArray::fromHex("0408"), [](PkgReader& r) { r.readString(); }), error);
    // The tag is right but the value is cut: 03 promises two bytes and one follows. The next line
    // declares five letters and holds three.
    EXPECT_EQ(readError(QByteArray::fromHex("03ff"), [](PkgReader& r) { r.readInteger(); }), error);
    EXPECT_EQ(readError(QByteArray::fromHex("0605616263"), [](PkgReader& r) { r.readString(); }), error);
    EXPECT_EQ(readError(QByteArray(), [](PkgReader& r) { r.readBoolean(); }), error);
    EXPECT_EQ(readError(QByteArray(33, '\0'), [](PkgReader& r) { r.readHeader(); }), error);
}

TEST(PkgCodec, DeclaredLengthsBeyondTheStreamAllocateNothing) {
    const QString error = QStringLiteral("Invalid property value");
    // 2 GiB of text declared by a few bytes: refused before any room is made for it.
    EXPECT_EQ(readError(QByteArray::fromHex("0cffffff7f41"), [](PkgReader& r) { r.readString(); }), error);
    // This length counts UTF-16 units, so the byte count is twice 0x7fffffff and no longer fits a
    // signed 32-bit integer.
    EXPECT_EQ(readError(QByteArray::fromHex("12ffffff7f4100"), [](PkgReader& r) { r.readString(); }), error);
    EXPECT_EQ(readError(QByteArray::fromHex("14ffffff7f41"), [](PkgReader& r) { r.readString(); }), error);
    EXPECT_EQ(readError(QByteArray::fromHex("1200000080"), [](PkgReader& r) { r.readString(); }), error); // negative
    EXPECT_EQ(readError(QByteArray::fromHex("41"), [](PkgReader& r) { r.readBytes(qint64(1) << 31); }), error);
}

TEST(PkgCodec, HeaderCarriesSignatureAndVersion) {
    const QByteArray bytes = written([](PkgWriter& w) { w.writeHeader(signatureOf("JfPkgImages"), 7); });
    EXPECT_EQ(bytes, pkgbytes::header("JfPkgImages", 7));
    // The first byte counts the signature: 11 bytes of prefix and 11 letters make 22, or 0x16.
    // With the count itself that is 23 bytes, the 46 hex digits compared.
    EXPECT_EQ(bytes.toHex().left(46), QByteArray("16013132333435363738390 14a66506b67496d61676573").replace(' ', ""));

    QBuffer buffer;
    buffer.setData(pkgbytes::header("jfpkgimages", 3));
    buffer.open(QIODevice::ReadOnly);
    PkgReader reader(buffer);
    const PkgHeader header = reader.readHeader();
    // The stored name is in lower case and still matches, while a name one letter shorter does
    // not: letter case is ignored, length is not.
    EXPECT_TRUE(header.matches(signatureOf("JfPkgImages")));
    EXPECT_FALSE(header.matches(signatureOf("JfPkgImage")));
    EXPECT_EQ(header.version, 3);
}

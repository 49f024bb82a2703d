#pragma once

// Package bytes assembled by hand from the file layout, independent of the package writer, so
// that a fixture proves the writer rather than mirrors it.

#include "packages/JfPkgHost.h"
#include "support/TestEnvironment.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QString>

#include <initializer_list>

namespace pkgbytes {

inline QByteArray le(quint64 value, int size) {
    QByteArray out;
    for (int i = 0; i < size; ++i)
        out += char((value >> (8 * i)) & 0xFF);
    return out;
}

// The 34-byte header: length, signature, zero padding, version at offset 32.
inline QByteArray header(const char* kindName, quint16 version) {
    const QByteArray signature = QByteArray("\x01"
                                            "123456789"
                                            "\x01") +
                                 kindName;
    QByteArray out(34, '\0');
    out[0] = char(signature.size());
    out.replace(1, signature.size(), signature);
    out.replace(32, 2, le(version, 2));
    return out;
}

inline QByteArray i8(int v) {
    return QByteArray(1, char(0x02)) + le(quint64(v), 1);
}
inline QByteArray i16(int v) {
    return QByteArray(1, char(0x03)) + le(quint64(v), 2);
}
inline QByteArray i32(qint64 v) {
    return QByteArray(1, char(0x04)) + le(quint64(v), 4);
}
// An integer in the smallest of the three integer tags that holds it.
inline QByteArray integer(qint64 v) {
    if (v >= -128 && v <= 127)
        return i8(int(v));
    if (v >= -32768 && v <= 32767)
        return i16(int(v));
    return i32(v);
}
inline QByteArray boolean(bool v) {
    return QByteArray(1, char(v ? 0x09 : 0x08));
}
inline QByteArray ansi(const QByteArray& s) {
    return QByteArray(1, char(0x06)) + char(s.size()) + s;
}
inline QByteArray emptyString() {
    return QByteArray::fromHex("1200000000");
}
inline QByteArray utf8(const QString& s) {
    const QByteArray bytes = s.toUtf8();
    return QByteArray(1, char(0x14)) + le(bytes.size(), 4) + bytes;
}
inline QByteArray extended(const char* hex) {
    return QByteArray(1, char(0x05)) + QByteArray::fromHex(hex);
}

inline QByteArray concat(std::initializer_list<QByteArray> parts) {
    QByteArray out;
    for (const QByteArray& part : parts)
        out += part;
    return out;
}

// The editor window placement closing string and variable packages: four "not set", then the state.
inline QByteArray windowTrailer(int state = 0) {
    const QByteArray notSet = i32(2147483647);
    return concat({notSet, notSet, notSet, notSet, integer(state)});
}

// A small real JPEG picture.
inline QByteArray jpeg(int width, int height, QRgb colour = qRgb(200, 30, 30)) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

} // namespace pkgbytes

// A temporary program folder and the package host, as the program has them at start.
class PackageEnvironment {
public:
    TestFolder folder;
    JfPkgHost host;
};

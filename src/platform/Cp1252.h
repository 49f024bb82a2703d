#pragma once

#include <QByteArray>
#include <QString>

namespace platform::cp1252 {

// Windows-1252, the code page of every ANSI text in the stored files. The five bytes the code page
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) decode to the C1 control of the same value, as
// Windows does, so every byte string survives a round trip.
QString decode(const QByteArray& bytes);
QString decode(const char* data, qsizetype size);

// Characters with no byte in the code page become '?'.
QByteArray encode(const QString& text);

// True when every character of the text has a byte in the code page.
bool canEncode(const QString& text);

// One character at a time, for callers that keep texts as code-page bytes.
char16_t unicodeOf(unsigned char byte);
int byteFor(char16_t c); // -1: the code page has no byte for it

} // namespace platform::cp1252

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include "platform/Cp1252.h"

#include <algorithm>

// A text cell as the store keeps it: Windows-1252 bytes, one per character, when the code page holds
// every character (nearly every text, and every text an archive file can carry), UTF-16 otherwise.
// Valid until the store changes.
class CellText {
public:
    CellText() = default;
    explicit CellText(QByteArrayView codePage) : m_data(codePage.data()), m_tagged(codePage.size()) {}
    explicit CellText(QStringView utf16) : m_data(utf16.utf16()), m_tagged(~utf16.size()) {}

    qsizetype size() const { return isCodePage() ? m_tagged : ~m_tagged; } // characters or UTF-16 units
    bool isEmpty() const { return size() == 0; }
    bool isCodePage() const { return m_tagged >= 0; }
    QByteArrayView codePageBytes() const { return {bytes(), size()}; } // only when isCodePage()
    QStringView utf16() const { return {units(), size()}; }            // only when !isCodePage()

    QString toString() const;
    // Characters the code page lacks become '?', as in every file written in it.
    QByteArray toCodePage() const;

    // By character code, exactly, whichever way each side is kept.
    static int compare(CellText a, CellText b);
    // The same for two texts that compare equal, whichever way each is kept.
    size_t hash() const;

private:
    const char* bytes() const { return static_cast<const char*>(m_data); }
    const char16_t* units() const { return static_cast<const char16_t*>(m_data); }
    static char16_t characterOf(char byte) {
        const auto b = static_cast<unsigned char>(byte);
        return b >= 0x80 && b < 0xA0 ? platform::cp1252::unicodeOf(b) : char16_t(b);
    }
    static int compareWide(CellText a, CellText b); // either side kept as UTF-16

    // Two words, so that it travels in registers through sorts: the size, or its complement for
    // UTF-16.
    const void* m_data = nullptr;
    qsizetype m_tagged = 0;
};

// Inline: this runs inside sorts, range searches and Locate.
inline int CellText::compare(CellText a, CellText b) {
    if (!a.isCodePage() || !b.isCodePage())
        return compareWide(a, b);
    const qsizetype n = std::min(a.m_tagged, b.m_tagged);
    const char* x = a.bytes();
    const char* y = b.bytes();
    for (qsizetype i = 0; i < n; ++i) {
        // The code page and UTF-16 agree below 0x80 and from 0xA0: the first differing byte decides
        // once it is read as the character it stands for.
        if (x[i] != y[i])
            return characterOf(x[i]) < characterOf(y[i]) ? -1 : 1;
    }
    return a.m_tagged == b.m_tagged ? 0 : (a.m_tagged < b.m_tagged ? -1 : 1);
}

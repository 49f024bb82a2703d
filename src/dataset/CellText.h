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
    explicit CellText(QByteArrayView codePage) : m_bytes(codePage.data()), m_size(codePage.size()) {}
    explicit CellText(QStringView utf16) : m_units(utf16.utf16()), m_size(utf16.size()), m_wide(true) {}

    qsizetype size() const { return m_size; } // in characters of the code page or UTF-16 units
    bool isEmpty() const { return m_size == 0; }
    bool isCodePage() const { return !m_wide; }
    QByteArrayView codePageBytes() const { return {m_bytes, m_size}; } // only when isCodePage()
    QStringView utf16() const { return {m_units, m_size}; }            // only when !isCodePage()

    QString toString() const;
    // Characters the code page lacks become '?', as in every file written in it.
    QByteArray toCodePage() const;

    // By character code, exactly, whichever way each side is kept.
    static int compare(CellText a, CellText b);

private:
    char16_t unit(qsizetype i) const {
        if (m_wide)
            return m_units[i];
        const auto byte = static_cast<unsigned char>(m_bytes[i]);
        return byte >= 0x80 && byte < 0xA0 ? platform::cp1252::unicodeOf(byte) : char16_t(byte);
    }

    const char* m_bytes = nullptr;
    const char16_t* m_units = nullptr;
    qsizetype m_size = 0;
    bool m_wide = false;
};

inline int CellText::compare(CellText a, CellText b) {
    const qsizetype n = std::min(a.m_size, b.m_size);
    qsizetype i = 0;
    // The code page and UTF-16 agree on bytes below 0x80 and from 0xA0: the first differing byte
    // decides once it is read as the character it stands for.
    if (!a.m_wide && !b.m_wide) {
        i = std::mismatch(a.m_bytes, a.m_bytes + n, b.m_bytes).first - a.m_bytes;
    } else if (a.m_wide && b.m_wide) {
        i = std::mismatch(a.m_units, a.m_units + n, b.m_units).first - a.m_units;
    } else {
        while (i < n && a.unit(i) == b.unit(i))
            ++i;
    }
    if (i < n)
        return a.unit(i) < b.unit(i) ? -1 : 1;
    return a.m_size == b.m_size ? 0 : (a.m_size < b.m_size ? -1 : 1);
}

/*
 * Converts text cells to QString or Windows-1252 bytes, and compares and hashes them by character,
 * so that the way a text is kept does not change the result.
 */
#include "dataset/CellText.h"

QString CellText::toString() const {
    return isCodePage() ? platform::cp1252::decode(bytes(), m_tagged) : utf16().toString();
}

QByteArray CellText::toCodePage() const {
    return isCodePage() ? codePageBytes().toByteArray() : platform::cp1252::encode(utf16().toString());
}

int CellText::compareWide(CellText a, CellText b) {
    const auto unitAt = [](const CellText& text, qsizetype i) {
        return text.isCodePage() ? characterOf(text.bytes()[i]) : text.units()[i];
    };
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = unitAt(a, i);
        const char16_t y = unitAt(b, i);
        if (x != y)
            return x < y ? -1 : 1;
    }
    // With a common beginning the shorter text comes first.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

size_t CellText::hash() const {
    size_t h = 0;
    const qsizetype n = size();
    // Hashes characters, not raw bytes: 0x80 counts as U+20AC, just as in a UTF-16 cell.
    for (qsizetype i = 0; i < n; ++i)
        h = h * 31 + (isCodePage() ? characterOf(bytes()[i]) : units()[i]);
    return h;
}

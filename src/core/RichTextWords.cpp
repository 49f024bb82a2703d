/*
 * Finds the word at a position by scanning outwards to the nearest breaks.
 */
#include "core/RichTextWords.h"

namespace {
bool isBreak(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar::ParagraphSeparator;
}
} // namespace

QString wordAround(const QString& text, int index) {
    if (index < 0 || index >= text.size())
        return {};
    // Starting past the index makes "ab cd" at 2, the blank, give "cd".
    int start = index + 1;
    while (start > 0 && !isBreak(text.at(start - 1)))
        --start;
    int end = index + 1;
    while (end < text.size() && !isBreak(text.at(end)))
        ++end;
    return text.mid(start, end - start);
}

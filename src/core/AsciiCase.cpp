/*
 * Both functions change their own by-value copy, so the caller's string stays as it was; 'é' lies
 * outside the ranges.
 */
#include "core/AsciiCase.h"

QString MaiuscoleAscii(QString text) {
    for (QChar& c : text) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    }
    return text;
}

QString MinuscoleAscii(QString text) {
    for (QChar& c : text) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() - 'A' + 'a');
    }
    return text;
}

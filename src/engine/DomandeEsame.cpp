/*
 * Writes an exam sheet's answers as one line of bracketed entries, and converts master identifiers
 * to and from the short code used there. The encoder and decoder mirror each other, so a change to
 * one needs the same change in the other.
 */
#include "engine/DomandeEsame.h"

#include "toolbox/ToolsText.h"

namespace {

constexpr int FourDigits = 10000;
constexpr int LongestOldId = 9; // digits: no overflow of an int

// Only the ASCII digits count; digits of other scripts give -1.
int digit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9') ? c.unicode() - '0' : -1;
}

} // namespace

QString encodeAnswerListId(int idMaster) {
    if (idMaster < 0 || idMaster > MaxIdMaster)
        return QString::number(idMaster);
    if (idMaster < FourDigits)
        return QString::number(idMaster).rightJustified(4, QLatin1Char('0'));
    // From 10000 on, a letter replaces the two digits of the thousands: 12345 has 12 thousands,
    // which gives C and then "345".
    const int thousands = idMaster / 1000;
    return QChar(u'A' + (thousands - 10)) + QString::number(idMaster % 1000).rightJustified(3, QLatin1Char('0'));
}

int decodeAnswerListId(QStringView text) {
    if (text.size() < 4 || text.size() > LongestOldId)
        return -1;
    int value = 0;
    qsizetype from = 0;
    // The letter is read only in a text of exactly four characters: "C345" starts at 12 and grows
    // to 12345.
    if (text.size() == 4 && text[0] >= QLatin1Char('A') && text[0] <= QLatin1Char('Z')) {
        value = 10 + (text[0].unicode() - 'A');
        from = 1;
    }
    for (qsizetype i = from; i < text.size(); ++i) {
        const int d = digit(text[i]);
        if (d < 0)
            return -1;
        value = value * 10 + d;
    }
    // Earlier versions wrote an identifier past 9999 whole; one below it always in four digits.
    if (text.size() > 4 && value < FourDigits)
        return -1;
    return value;
}

QString ListIdMasterRispOk(const TArrDomandeEsame& scheda, int numDomande) {
    // Positions count from 1, and a count of zero or less gives an empty list.
    const int last = qBound(0, numDomande, TArrDomandeEsame::MaxPosizioni);
    QString list;
    list.reserve(last * 14);
    for (int p = 1; p <= last; ++p) {
        const TDomandaEsame& domanda = scheda[p];
        list += QLatin1Char('[') + TrkToolsText::PadL0(p, 2) + QLatin1Char('_') + encodeAnswerListId(domanda.IdMaster) +
                QLatin1Char('_') + domanda.Svolta.left(1) + QLatin1Char('_') + TrkToolsText::BooleanToVF(domanda.ok) +
                QLatin1Char(']');
    }
    return list;
}

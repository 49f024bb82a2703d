#pragma once

#include "core/Vocabulary.h"

#include <QString>

#include <array>

// The exam sheet being taken, addressed by position 1..70 like the sheets themselves; a sheet of
// N questions uses positions 1..N.
class TArrDomandeEsame {
public:
    static constexpr int MaxPosizioni = 70;

    TDomandaEsame& operator[](int posizione) { return m_domande.at(static_cast<std::size_t>(posizione - 1)); }
    const TDomandaEsame& operator[](int posizione) const {
        return m_domande.at(static_cast<std::size_t>(posizione - 1));
    }
    void clear() { m_domande.fill(TDomandaEsame()); }

private:
    std::array<TDomandaEsame, MaxPosizioni> m_domande;
};

// The answers of positions 1..numDomande as the history stores them: per position
// "[" + position in two digits + "_" + IdMaster in four characters (encodeAnswerListId) + "_" +
// answer ("V", "F" or nothing) + "_" + "V" when right, else "F" + "]", without separators. An
// item has 13 or 14 characters, so seventy fit the history's field of 1024.
QString ListIdMasterRispOk(const TArrDomandeEsame& scheda, int numDomande);

// An IdMaster as the answer list writes it, always four characters: below 10000 its four decimal
// digits; from 10000 to 35999 the thousands as one letter (A for 10 ... Z for 35) followed by the
// last three digits, so 10234 is "A234". Cutting such an identifier to its last four digits would
// make it another question's; a reader that knows only digits leaves the item unread instead.
// Outside 0..MaxIdMaster the whole decimal number.
QString encodeAnswerListId(int idMaster);
// The IdMaster an answer-list item names: the four characters above, or the whole decimal number
// of five to nine digits that earlier versions wrote for identifiers past 9999; -1 for anything
// else.
int decodeAnswerListId(QStringView text);

// Identifiers the answer list can carry in its four characters; masters with others are refused
// when they are loaded.
inline constexpr int MinIdMaster = 1;
inline constexpr int MaxIdMaster = 35999;

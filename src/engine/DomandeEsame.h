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
// "[" + position in two digits + "_" + IdMaster in four digits + "_" + answer ("V", "F" or nothing)
// + "_" + "V" when right, else "F" + "]", without separators. Readers cut the entries by fixed
// widths, which is why masters with identifiers above 9999 are refused when they are loaded.
QString ListIdMasterRispOk(const TArrDomandeEsame& scheda, int numDomande);

// Identifiers the answer list can carry without losing digits.
inline constexpr int MinIdMaster = 1;
inline constexpr int MaxIdMaster = 9999;

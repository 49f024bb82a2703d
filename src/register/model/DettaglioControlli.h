#pragma once

#include <QDate>
#include <QString>

#include <functional>

// The checks of the register's detail panel as its fields are left, without the panel: each says
// whether the field is right (its label keeps the normal colour) and whether "OK" may be pressed.
namespace dettaglio {

// The birth date as typed in the mask "99/99/99" (blanks as "_" or " "). Empty is accepted (the
// date is not required); otherwise it must be a day of the calendar, years 30..99 being 19yy and
// 00..29 20yy, and the student at least 15 and below 110 years old on `oggi`.
bool DataNascitaValida(const QString& testo, const QDate& oggi);
// The date the two-digit year stands for, invalid when the text is no date.
QDate DataDaTesto(const QString& testo);

// Postcode and province: empty, or exactly 5 and 2 characters.
bool CapValido(const QString& cap);
bool ProvinciaValida(const QString& prov);

// What the required fields allow: "OK" may be pressed when the surname and the category are given
// and birth date, postcode and province have an acceptable length.
bool CampiObbligatoriValidi(const QString& cognome, const QString& dataN, const QString& catPat, const QString& cap,
                            const QString& prov);

// The language lists a category imposes.
struct LingueCategoria {
    bool soloItaliano = false;  // "CG", "KB": Italian text, no audio, both lists disabled
    bool audioItaliano = false; // "AM" and the C and D codes: the audio goes back to Italian
};
LingueCategoria LinguePerCategoria(const QString& catPat);

// A typed character the students list can hold (its records are Windows-1252).
bool CarattereMemorizzabile(QChar c);

// The detail caption cut to the panel: from the text before the notes plus 10 characters, the
// prefix grows until it is as wide as the panel (or one character short of the whole); a text
// cut that way ends with "...". `larghezza` measures a text in the panel's font.
QString TestoTagliato(const QString& testo, int lunghezzaPrimaNote, int larghezzaPannello,
                      const std::function<int(const QString&)>& larghezza);

} // namespace dettaglio

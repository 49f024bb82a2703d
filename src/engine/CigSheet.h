#pragma once

#include "engine/QuestionText.h"
#include "engine/SchedaEsameModel.h"

#include <QColor>
#include <QList>
#include <QString>

#include <array>

// The AM and moped sheet without its window: thirty true/false statements; in the moped kind ten
// questions of three statements that share a stem and a road sign, in the AM kind thirty
// statements of their own. Its settings, how a statement shows, its two summaries and how a
// summary leads back to a position.
namespace cig {

constexpr int NumAffermazioni = 30;
constexpr int NumDomande = 10; // moped questions
constexpr int PerDomanda = 3;  // statements per moped question
constexpr int Minuti = 25;     // in both kinds: the mode's table says 20 for the moped sheet
constexpr int RigheAm = 5;     // rows of the AM summary
constexpr int UltimoScrollAm = NumAffermazioni - RigheAm;

const QColor ColoreDomanda(0, 0, 0);         // the stem
const QColor ColoreAffermazione(0, 0, 0x80); // the statement, navy

// The sheet settings of the window for `mode` (mqCig or mqAm).
TConfigScheda ConfigScheda(TModalitaQuiz mode);

// Position n (1..30) of a moped sheet is statement ((n − 1) mod 3) + 1 of question (n + 2) div 3.
inline int DomandaDi(int posizione) {
    return (posizione + 2) / PerDomanda;
}
inline int AffermazioneDi(int posizione) {
    return (posizione - 1) % PerDomanda + 1;
}
inline int Posizione(int domanda, int affermazione) {
    return PerDomanda * (domanda - 1) + affermazione;
}

// A moped text split at its first bar: the stem trimmed and followed by one blank, the statement
// trimmed. Without a bar the stem is a blank and the statement the whole text.
TDomandaAffermazione SeparaCig(const QString& testo);

// The question page's text as stored: in the moped kind the stem in black and the statement in
// navy; otherwise the whole text in navy, a bar included.
QList<TTextRun> TestoDomanda(const QString& testo, TModalitaQuiz mode);

// The skin colours of the V and F boxes of a summary statement answered `svolta`.
struct TCaselle {
    QString v;
    QString f;
    bool operator==(const TCaselle&) const = default;
};
TCaselle ColoriCaselle(const QString& svolta, TModalitaQuiz mode);

// One question of the moped summary.
struct TAffermazioneCig {
    QString testo;
    QString svolta;
};
struct TDomandaCig {
    QString domanda; // the stem
    QString figura;  // empty: no road sign
    std::array<TAffermazioneCig, PerDomanda> affermazioni;
};
// The ten questions of the moped summary from the sheet's rows, one row per position in order.
QList<TDomandaCig> RiepilogoCig(const QList<TRigaRiepilogo>& righe);

// The sheet position a component of the moped summary stands for: "d<j>" (stem) and "i<j>" (road
// sign) the first statement of question j; "a<j>_<k>" its statement k; j is 1..10 and k 1..3.
// 0 for any other name.
int PosizioneDaNomeRiepilogo(const QString& nome);

// The AM summary moved one row down or up: its first row stays within 1..26.
inline int ScrollAm(int scrollTop, bool giu) {
    return qBound(0, scrollTop + (giu ? 1 : -1), UltimoScrollAm);
}

} // namespace cig

#pragma once

#include "engine/SchedaEsameModel.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

// A CAP-B question as the window shows it: one stem and three statements, of which the student
// chooses the true one.
struct TDomandaCapMostrata {
    QString domanda;
    std::array<QString, 3> affermazioni;
    bool inArchivio = true; // every statement is in the archive (else the number turns red)
    bool inMaster = true;   // and in the master (else purple)
};

// One question row of the CAP-B summary.
struct TRigaCap {
    int numero = 0;
    QString domanda;
    std::array<QString, 3> affermazioni;
    std::array<QString, 3> svolte; // "V", "F" or empty
};

// The CAP-B sheet without its window: twenty questions of three statements over the sixty
// positions of the shared sheet (question t owns the positions 3t - 2 .. 3t). The window reads
// the copy ArrDomandeCAPB, whose nRecAl is the statement's sheet position; scoring and storage
// read the sheet. Countdown, storage and the end of the sheet are the shared core's (scheda()).
class SchedaCapModel {
public:
    static constexpr int NumTerzine = 20;
    static constexpr int PerTerzina = 3;
    static constexpr int PrimaNonCompleta = 999;

    // The CAP-B window's sheet: the mode's table (60 positions, 30 minutes, 25 sheets of
    // auto-fill), its log prefixes, CAP-B scoring, an attached debugger as debug state 2, and the
    // title of its composition in the debug window.
    static TConfigScheda Config();

    explicit SchedaCapModel(const TServiziEsame& servizi);

    SchedaEsameModel& scheda() { return m_scheda; }
    const SchedaEsameModel& scheda() const { return m_scheda; }

    // Composes a sheet, copies it by question and statement, shows question 1 and starts the
    // countdown. False when no sheet could be composed (the student has been told why).
    bool StartNuovaSchedaSimCap();

    // Moves to question Index (999: the first one not fully answered, from the current one on,
    // else from the start) within 1..20 and returns it.
    int NavigaDomSim(int Index);
    // The stem and the three statements of the current question; sets NumAffermazGiustaCap to the
    // true one (0 when none of the three is true).
    TDomandaCapMostrata LetturaDomandaDaDb();

    // Chooses statement k (1..3) of the current question: it becomes "V" and the other two "F",
    // or, when it was already chosen, all three are emptied; copy and sheet alike. The archive gets
    // the outcome of each statement: the chosen one whether it is true, the others True. A
    // person's choice within 200 ms of the last one is dropped; a master/archive mismatch leaves
    // the marks and writes nothing.
    TEsitoRisposta BtVeroFalsoClick(int k, bool automatica = false);

    QString svolta(int t, int k) const; // the copy's answer, trimmed
    bool domandaCompleta(int t) const;  // its three statements have an answer
    int ContaSimEsame() const;          // questions fully answered
    bool terminaAbilitato() const;      // the closing rule, over questions

    // The summary: each question's stem, statements and marks.
    QList<TRigaCap> CaricaRiepilogo_CAPB();

    // Debug: a statement other than the true one, at random; 0 when there is no true one.
    int sceltaSbagliata();
    // Debug auto-fill: the true statement, or with `casuale` one at random a quarter of the time.
    int sceltaAutomatica(bool casuale);

    // The question a click at `x` on a strip `larghezza` wide stands for: one cell per question,
    // each round(larghezza / 20) wide; at most 20.
    static int DomandaDaStriscia(int x, int larghezza);
    // The question a summary component stands for, from the digits after its first letter: "d12"
    // gives 12, "a19_2" 19; 0 without digits.
    static int DomandaDaNomeRiepilogo(const QString& nome);
    // The first letter of an answer is "V", in either case.
    static bool SvoltaVera(const QString& answer);

    std::array<std::array<TDomandaEsame, PerTerzina + 1>, NumTerzine + 1> ArrDomandeCAPB{}; // [1..20][1..3]
    int IndiceDomSimCap = 1;
    int NumTerzineXSchedaCap = NumTerzine;
    int NumQuesitiXSchedaCap = NumTerzine * PerTerzina;
    int NumAffermazGiustaCap = 0;
    int TotaleSvolteCap = 0;
    bool SkCapCompletata = false;

private:
    void segna(int t, int k, const QString& svolta);

    TServiziEsame m_servizi;
    SchedaEsameModel m_scheda;
    qint64 m_ultimaScelta = -1; // tick of the last accepted choice
};

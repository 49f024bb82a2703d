#pragma once

#include "core/Vocabulary.h"
#include "stick/model/KeyTypes.h"

#include <QString>

#include <array>
#include <optional>

// The track bar of the counters for one kind: its maximum, its step (one sheet, one question, or
// half a question when at most one question is left) and whether the counters can be used.
struct TCaricaParziale {
    int massimo = 0;
    double passo = 1;
    bool abilitato = true;
    int posizione = 0;
};

// How many questions of each kind go onto a student's stick, without the window: the counts and
// topics per kind, their caps (what the student has available and the stick's total), exam
// questions in whole sheets and the seven presets.
class TStickAssignment {
public:
    int N = 2000; // questions allowed on the stick
    int NumDomXScheda = 30;
    int StepDfNumDomKey = 30;
    std::array<int, kNumKeyKinds> disponibili{}; // MaxNormali .. MaxEsame, never below 0

    TArrDomkeySeq ArrDomkeySeq{};
    TKeySeq ParzialeCorrente = ksNone;
    int NumDomXkeyTot = 0;

    // Everything back to 0 (the topic sets stay).
    void Azzera();
    int DomandeDisponibili(TKeySeq k) const;
    // Stores the current kind's count; a total above N gives the kind what is left. No topics
    // (nullopt) keeps the stored set.
    void AssegnaNumDomParziale(int Numero, std::optional<uint32_t> Argomenti);
    int AssegnaNumDomTotale();
    TCaricaParziale CaricaParziale(TKeySeq k);
    // Exam questions in whole sheets; the status text (and whether it is an error) when there is one.
    int ArrotondaSchedeEsame(int Numero, TKeySeq k, QString* stato = nullptr, bool* errore = nullptr) const;
    // A number typed for the current kind, cut to the track bar's maximum (with the status text).
    int NumeroDigitato(int valore, int massimo, QString* stato) const;
    // One of the seven presets of "Chiavette preimpostate" (index 0..6), over an emptied assignment.
    void Preimpostata(int indice);

    static TTipoSequenza KeySeqToTipoSequenza(TKeySeq k);
    // "Numero di domande NORMALI in ordine misto (max 120)" ...
    QString MostraTipoSelezionato(TKeySeq k, bool PerArgomento) const;
    // "[1-3--]" over the topic list's length.
    static QString ArgomentiToStr(uint32_t argomenti, int numeroArgomenti);
    // The developers' monitor of the assignment.
    QString MonitorAssegnazione(const QString& Titolo, int posizione, int massimo, int numeroArgomenti) const;

    static bool eTipo(TKeySeq k) { return k >= ksNormali && k <= ksEsame; }
};

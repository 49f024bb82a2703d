#pragma once

#include "results/model/ResultModes.h"

#include <QString>

class ClientDataSet;

// The three bars of the results window (total, done and wrong), the pass word, the judgement and
// the average errors of one sheet's worth of questions, as values.
struct TBarreGiudizio {
    bool doppia = false;   // the done bar is scaled on the done questions, the total bar shows
    int altezzaBarre = 33; // of the done and wrong bars: 33 over the total bar, 23 beside it
    int totaleMassimo = 0;
    int totalePosizione = 0;
    int svolteMassimo = 0;
    int svoltePosizione = 0;
    int larghezzaErrate = 0; // pixels from the done bar's left edge
    QString giudizio;        // OTTIMO .. INSUFFICIENTE, or "Non valutabile"
    QString idoneo;          // IDONEO, NON IDONEO or N.V.
    QString media;           // "3,0" in the system's number format, or "non valutabile"
};

struct TImpostazioniBarre {
    QString PBarGiudizioMaxRelAss; // "Singola" or "Doppia"
    TResultModes GrResultMode = rmEsame;
    int larghezzaBarraSvolte = 0; // pixels of the done bar
    int NumDomXScheda = 30;
};

// ErroriSomma: the wrong answers (or the summed error ratios of sheets) among the Svolte.
TBarreGiudizio ImpostaBarreGiudizio(int Totale, int Svolte, double ErroriSomma, const TImpostazioniBarre& impostazioni);

// The average of the newest MaxNumSkedeGraph exam sheets and the bars showing them among that
// many. A missing or closed history is logged (and, in the advanced debug state, shown) and
// leaves the bars alone.
struct TMediaUltimeSchede {
    QString media;      // "non valutabile" when the history could not be read
    bool letta = false; // the bars below are meant to be shown
    int schede = 0;     // sheets averaged
    TBarreGiudizio barre;
};
TMediaUltimeSchede MediaErroriLast15(ClientDataSet* Storico, int MaxNumSkedeGraph,
                                     const TImpostazioniBarre& impostazioni);

// The average errors of one sheet's worth of questions, written "#0.0" in the system's format.
QString FormatoMedia(double rapporto, int numDomXScheda);

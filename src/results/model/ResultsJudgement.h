#pragma once

#include "core/Vocabulary.h"
#include "results/model/JudgementBars.h"
#include "results/model/ResultModes.h"
#include "results/model/ResultsSummary.h"

#include <QString>

class ClientDataSet;

// The judgement panel after a recount: the bars, the average and the words around them.
struct TGiudizioRisultati {
    bool barreImpostate = false; // false: the bars keep what they showed (the history was unreadable)
    TBarreGiudizio barre;
    QString LbMedia;
    QString hintMedia;
    QString LbGiudizio;
    QString hintGiudizio;
};

struct TRichiestaGiudizio {
    TResultModes GrResultMode = rmEsame;
    int tipoIndice = trSchedeEsame;
    TvtScreenMode screenMode = smNormal;
    int MaxNumSkedeGraph = 15;
    int schedeNelGrafico = 0; // the smaller of the exam points drawn and MaxNumSkedeGraph
};

// Over time and in the statistics mode the answers of the kind index judged among the questions of
// that kind; sheet by sheet the newest sheets of the history (MediaErroriLast15).
TGiudizioRisultati GiudizioRisultati(const TConteggiRisultati& conteggi, ClientDataSet* storico,
                                     const TRichiestaGiudizio& richiesta, const TImpostazioniBarre& impostazioni);

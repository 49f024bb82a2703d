#pragma once

#include "core/Vocabulary.h"
#include "results/model/ResultModes.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <array>

struct TCampioniRisultati;

// The three line series of the results chart: exam sheets, groups of normal answers and groups of
// difficult answers. A point's x is its place in its series; the bottom axis shows its mark.
struct TPuntoGrafico {
    float valore = 0;  // error ratio, capped at the axis maximum
    QString etichetta; // "dd/mm.errors"
};

struct TSerieGrafico {
    QList<TPuntoGrafico> punti;
    bool attiva = false;
};

enum TIndiceSerie : int { srEsame = 0, srNormali = 1, srDifficili = 2 };

struct TGrafico {
    std::array<TSerieGrafico, 3> serie;
    int schedeInUso = 0; // exam samples in use, older than the threshold included
};

struct TDisegnoGrafico {
    TResultModes GrResultMode = rmEsame;
    int tipoIndice = 3;
    QDateTime SogliaTimeline;
    int NumDomXScheda = 30;
    float SogliaErrGrph = 0.195f;
    TModalitaQuiz modo = mqAuto;
};

// The points of the samples not older than the threshold, and which series show: the exam sheets
// in the exam modes, the series of the kind index in the statistics mode (0: all three).
TGrafico DisegnaGrafico(const TCampioniRisultati& campioni, const TDisegnoGrafico& disegno);

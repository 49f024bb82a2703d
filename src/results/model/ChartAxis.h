#pragma once

#include "core/Vocabulary.h"
#include "results/model/ResultModes.h"

#include <QString>

#include <array>
#include <optional>

// The error axis of the results chart per quiz mode, and the judgement words beside it.
struct TParametriGrafico {
    int NumDomXScheda = 0;
    int NumMaxFSchede = 0;
    int NumErrsIdoneo = 0;
    int LAxisMaxOffst = 0;
    float SogliaErrGrph = 0; // the axis maximum: ratios above it are drawn on it
    float LAxisIncremnt = 0; // the axis step
    int sfondo = 0;          // back-wall picture of so many allowed errors (1, 2, 3, 4, 6); 0: left as it is
};
TParametriGrafico ImpostaParametriGrafico(TModalitaQuiz modo, TResultModes GrResultMode);

// The five judgement labels beside the axis, OTTIMO (first) to INSUFFICIENTE; an empty optional
// leaves that label's text or colour as it is.
struct TEtichetteGiudizio {
    std::array<std::optional<QString>, 5> testi;
    std::array<std::optional<int>, 5> colori;
};
inline constexpr int ColoreInsufficiente = 5927311;
inline constexpr int ColoreGiudizio = 4284238;

// The words are set in the exam modes (GrResMode rmLegacy, or the window showing rmEsame), the
// colours in every mode.
TEtichetteGiudizio SettaLabelsGrafico(int NumErrsIdoneo, TResultModes GrResMode, TResultModes GrResultMode);

// A ratio above the axis maximum is drawn on it; in the CQC kinds a ratio well above it is drawn a
// little higher, so that it still shows as past the limit.
float LimitaValoreGrafico(float valore, float SogliaErrGrph, TModalitaQuiz modo);

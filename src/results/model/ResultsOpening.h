#pragma once

#include "core/Vocabulary.h"
#include "results/model/ResultModes.h"

#include <QList>
#include <QString>

// How the results window opens: the mode it shows first, its exam style and its kind index.
struct TAperturaRisultati {
    TResultModes GrResultMode = rmEsame;
    TResultModes GrEsameMode = rmEsame;
    int EntryContext = trSchedeEsame;
};

// From the options PResultOpenMode ("Esame", "Generale", "Contestuale") and PResultEsameStyle
// ("Schede", "Tempo"), compared with their exact words. On a student's stick every opening is
// contextual: from an exam the exam style, from practice the statistics of that kind.
TAperturaRisultati ScegliModoRisultati(const QString& PResultOpenMode, const QString& PResultEsameStyle,
                                       TOperateModes operateMode, int entryContext);

// Sheets per chart page from the option PResultDomXpagGrph (" 15 ", " 20 " ...): 15 when it holds
// no number above zero.
int SchedePerPaginaDaOpzione(const QString& PResultDomXpagGrph);

// The window's fade-in: the alpha values it goes through and the pause after each.
struct TDissolvenza {
    QList<int> alpha; // always ends with 255
    int pausaMs = 0;
};

// PGraphPerform "Minime" fades in steps of 35 without pauses, any other word in steps of 5 with
// a pause of 2 ms (1 ms on a processor of at most two physical cores); with PImgsFormsFade other
// than "Abilitata" the window appears at once.
TDissolvenza PassiDissolvenza(const QString& PGraphPerform, const QString& PImgsFormsFade, int coreFisici);

#pragma once

#include "core/Vocabulary.h"
#include "engine/ConteggioDomande.h"
#include "results/model/ResultModes.h"

#include <QList>
#include <QString>

// The words of one recount: the counts, the history's sheets and the failed ones.
struct TConteggiRisultati {
    TConteggioDomande c;
    int SvolteTot = 0; // normal, exam-type and difficult answers together
    int ErrateTot = 0;
    int G = 0;         // sheets in the history
    int NskInsuff = 0; // loaded sheets with more errors than allowed
};

// The sheet-count fragment: the counter, then (G nel grafico, when the history holds another
// number of sheets than the counter says) di cui NskInsuff insufficienti. Rows in IdLingua.
QString FrammentoSchede(const TConteggiRisultati& conteggi, TResultModes GrResultMode);

// The counts panel's caption: the exam summary in rmLegacy and rmEsame, the statistics summary in
// rmStatistica (mini-HTML of the panel: UL, B, BR, FONT).
QString SintesiRisultati(const TConteggiRisultati& conteggi, TResultModes GrResultMode);

// One line of the topic list: the topic, its wrong answers and its answers of the chosen kind.
struct TRigaArgomento {
    QString testo; // "Segnali di pericolo  [3/41]"
    int massimo = 0;
    int valore = 0;
};

// A line per topic of `argomenti` (at most 31), for the kind index: 0 the three kinds together,
// 1 normal, 2 difficult, 3 exam-type. While debugging, titles are shorter and carry the topic key.
QList<TRigaArgomento> RigheArgomenti(const TArrArgomenti& argomenti, const TConteggioDomande& c, int tipoIndice,
                                     int statoDebug);

#pragma once

#include "platform/Clock.h"
#include "results/model/ResultModes.h"

#include <QDateTime>

// The time line of the results window and the evaluation threshold: answers and sheets older
// than SogliaTimeline are not counted.
struct TPeriodoRisultati {
    QDateTime SogliaTimeline; // where the time line's indicator goes
    QDateTime da;             // the range the time line shows
    QDateTime a;
    QDateTime limiteDa; // how far the time line can be moved
    QDateTime limiteA;
};

// `ore` hours before t, counted on the wall clock as the stored date serials are: a change of summer
// time inside a period moves none of its ends.
QDateTime orePrima(const QDateTime& t, double ore);

// The period of item Indice of the period selector ("Dall'inizio a oggi", "Solo oggi" ...) at the
// time `adesso`. The exam modes always look back six months; an index outside the list counts as
// the first item.
TPeriodoRisultati ImpostaPeriodo(int Indice, TResultModes GrResultMode,
                                 const QDateTime& adesso = platform::clock().now());

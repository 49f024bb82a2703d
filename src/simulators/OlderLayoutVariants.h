#pragma once

#include "simulators/SingleStatementExamWindow.h"

// The older-layout exam windows that take their sheets' size, time, auto-fill cap and chapter
// scheme from the quiz mode: C/D/E, revisions and CQC. Each is the A/B window with these values.
enum class TFinestraVariante { Cde, Cqc, Rev };

TVarianteEsame VarianteVecchioLayout(TFinestraVariante finestra);

// The class names in front of each log line and message of a window: they mix the window's own
// name with that of the A/B window it was made from.
struct TPrefissiFinestra {
    QString mostra; // the show and close lines, the figure's failures
    TPrefissiScheda scheda;
};
TPrefissiFinestra PrefissiFinestra(TFinestraVariante finestra);

// The navigator's tabs of a sheet of N questions in a language column (2: German, 3: English).
QList<TNavigatorTab> SchedeCdeRev(int numDomande, bool revisione, int lingua);
QList<TNavigatorTab> SchedeCqc(int numDomande, int lingua);
// The navigator's picture: "Navigatore30", "Navigatore40" or "Navigatore70".
QString SfondoNavigatore(TFinestraVariante finestra, int numDomande);

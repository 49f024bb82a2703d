/*
 * Supplies the values that set this window apart and hands them to the shared exam window, which
 * is built from them. The window is in the forms registry from the end of its constructor to the
 * start of its destructor. Variante() needs no window, so another form can borrow its tabs.
 */
#include "simulators/FNewSim.h"

TVarianteEsame TFNewSim::Variante() {
    TVarianteEsame variante;
    variante.nomeOggetto = QStringLiteral("FNewSim");
    variante.classe = QStringLiteral("TFNewSim");
    variante.parolaLog = QStringLiteral("AB");
    TConfigScheda& scheda = variante.scheda;
    scheda.numDomande = 30;
    scheda.minuti = 20;
    scheda.capAutomatica = 610;
    scheda.schema = ChapterScheme::AB;
    // Reads `classe`, which must already be set.
    scheda.prefissi = TPrefissiScheda::tutti(variante.classe);
    scheda.regola999 = TRegola999::DomandaDopoPasso;
    scheda.guardiaClick = false;
    scheda.fermaSuIncongruenza = true;
    // Three fixed tabs over the 30 positions; their labels sit on the tab's words.
    variante.schede = [](int) {
        // The number of positions passed in is ignored.
        return QList<TNavigatorTab>{{135, 214, 141, 224, 250, QStringLiteral("1     10")},
                                    {350, 215, 356, 432, 454, QStringLiteral("11     20")},
                                    {566, 214, 572, 645, 671, QStringLiteral("21     30")}};
    };
    return variante;
}

// Variante() runs before the base exists, so it has to stay static.
TFNewSim::TFNewSim() : SingleStatementExamWindow(Variante()) {
    formsRegistry().publish(kForm, this);
}

TFNewSim::~TFNewSim() {
    formsRegistry().withdraw(kForm, this);
}

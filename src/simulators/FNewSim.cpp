#include "simulators/FNewSim.h"

#include "shell/PlaceholderPage.h"

TFNewSim* FNewSim = nullptr;

TFNewSim::TFNewSim() : TGlobalForm(FNewSim) {
    setObjectName(QStringLiteral("FNewSim"));
    // Until this layout of the sheet is built, the student can at least leave it.
    buildPlaceholderPage(this, QStringLiteral("Scheda d'esame A e B (Versione 2016)"));
}

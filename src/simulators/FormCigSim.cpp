#include "simulators/FormCigSim.h"

#include "shell/PlaceholderPage.h"

TFormCigSim* FormCigSim = nullptr;

TFormCigSim::TFormCigSim() : TGlobalForm(FormCigSim) {
    setObjectName(QStringLiteral("FormCigSim"));
    // Until this layout of the sheet is built, the student can at least leave it.
    buildPlaceholderPage(this, QStringLiteral("Scheda d'esame CIG"));
    publishGlobal();
}

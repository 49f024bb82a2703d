#include "simulators/FSimCde.h"

#include "shell/PlaceholderPage.h"

TFSimCde* FSimCde = nullptr;

TFSimCde::TFSimCde() : TGlobalForm(FSimCde) {
    setObjectName(QStringLiteral("FSimCde"));
    // Until this layout of the sheet is built, the student can at least leave it.
    buildPlaceholderPage(this, QStringLiteral("Scheda d'esame C1, C, D1 e D"));
    publishGlobal();
}

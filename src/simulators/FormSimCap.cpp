#include "simulators/FormSimCap.h"

#include "shell/PlaceholderPage.h"

TFormSimCap* FormSimCap = nullptr;

TFormSimCap::TFormSimCap() : TGlobalForm(FormSimCap) {
    setObjectName(QStringLiteral("FormSimCap"));
    // Until this layout of the sheet is built, the student can at least leave it.
    buildPlaceholderPage(this, QStringLiteral("Scheda d'esame CAP-B"));
    publishGlobal();
}

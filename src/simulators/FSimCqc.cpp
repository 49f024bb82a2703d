#include "simulators/FSimCqc.h"

#include "shell/PlaceholderPage.h"

TFSimCqc* FSimCqc = nullptr;

TFSimCqc::TFSimCqc() : TGlobalForm(FSimCqc) {
    setObjectName(QStringLiteral("FSimCqc"));
    // Until this layout of the sheet is built, the student can at least leave it.
    buildPlaceholderPage(this, QStringLiteral("Scheda d'esame CQC"));
    publishGlobal();
}

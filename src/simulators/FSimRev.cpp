#include "simulators/FSimRev.h"

#include "shell/PlaceholderPage.h"

TFSimRev* FSimRev = nullptr;

TFSimRev::TFSimRev() : TGlobalForm(FSimRev) {
    setObjectName(QStringLiteral("FSimRev"));
    // Until this layout of the sheet is built, the student can at least leave it.
    buildPlaceholderPage(this, QStringLiteral("Scheda d'esame di revisione"));
    publishGlobal();
}

#include "results/FormCross.h"

#include "shell/PlaceholderPage.h"

TFormCross* FormCross = nullptr;

TFormCross::TFormCross() : TGlobalForm(FormCross) {
    setObjectName(QStringLiteral("FormCross"));
    BtUscita = buildPlaceholderPage(this, QStringLiteral("Incroci animati"));
    publishGlobal();
}

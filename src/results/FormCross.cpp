/*
 * Builds the trainer as a placeholder page with an exit button, opens its table and then publishes
 * the window.
 */
#include "results/FormCross.h"

#include "core/Globals.h"
#include "shell/PlaceholderPage.h"

TFormCross* FormCross = nullptr;

TFormCross::TFormCross() : TGlobalForm(FormCross) {
    setObjectName(QStringLiteral("FormCross"));
    BtUscita = buildPlaceholderPage(this, QStringLiteral("Incroci animati"));
    TableCross.Open(PathPrg + QStringLiteral("rk_cross.cds"));
    publishGlobal();
}

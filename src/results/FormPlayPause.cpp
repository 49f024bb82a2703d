/*
 * Creates the control, names it and publishes it as FormPlayPause.
 */
#include "results/FormPlayPause.h"

TFormPlayPause* FormPlayPause = nullptr;

TFormPlayPause::TFormPlayPause() : TGlobalForm(FormPlayPause) {
    setObjectName(QStringLiteral("FormPlayPause"));
    publishGlobal();
}

#include "results/FormCross.h"

TFormCross* FormCross = nullptr;

TFormCross::TFormCross() : TGlobalForm(FormCross) {
    setObjectName(QStringLiteral("FormCross"));
}

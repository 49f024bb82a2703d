#include "results/FormVfloat.h"

TFormVfloat* FormVfloat = nullptr;

TFormVfloat::TFormVfloat() : TGlobalForm(FormVfloat) {
    setObjectName(QStringLiteral("FormVfloat"));
}

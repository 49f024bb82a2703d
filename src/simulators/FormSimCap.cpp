#include "simulators/FormSimCap.h"

TFormSimCap* FormSimCap = nullptr;

TFormSimCap::TFormSimCap() : TGlobalForm(FormSimCap) {
    setObjectName(QStringLiteral("FormSimCap"));
}

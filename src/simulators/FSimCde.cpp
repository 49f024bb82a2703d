#include "simulators/FSimCde.h"

TFSimCde* FSimCde = nullptr;

TFSimCde::TFSimCde() : TGlobalForm(FSimCde) {
    setObjectName(QStringLiteral("FSimCde"));
}

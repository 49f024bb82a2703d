#include "simulators/FSimCqc.h"

TFSimCqc* FSimCqc = nullptr;

TFSimCqc::TFSimCqc() : TGlobalForm(FSimCqc) {
    setObjectName(QStringLiteral("FSimCqc"));
}

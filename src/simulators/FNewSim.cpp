#include "simulators/FNewSim.h"

TFNewSim* FNewSim = nullptr;

TFNewSim::TFNewSim() : TGlobalForm(FNewSim) {
    setObjectName(QStringLiteral("FNewSim"));
}

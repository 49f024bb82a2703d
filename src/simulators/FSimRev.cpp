#include "simulators/FSimRev.h"

TFSimRev* FSimRev = nullptr;

TFSimRev::TFSimRev() : TGlobalForm(FSimRev) {
    setObjectName(QStringLiteral("FSimRev"));
}

#include "simulators/FSimRev.h"

TFSimRev* FSimRev = nullptr;

TFSimRev::TFSimRev() : SingleStatementExamWindow(Variante()) {
    FSimRev = this;
}

TFSimRev::~TFSimRev() {
    if (FSimRev == this)
        FSimRev = nullptr;
}

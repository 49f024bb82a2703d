#include "simulators/FSimCde.h"

TFSimCde* FSimCde = nullptr;

TFSimCde::TFSimCde() : SingleStatementExamWindow(Variante()) {
    FSimCde = this;
}

TFSimCde::~TFSimCde() {
    if (FSimCde == this)
        FSimCde = nullptr;
}

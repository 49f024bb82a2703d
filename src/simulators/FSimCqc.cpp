#include "simulators/FSimCqc.h"

TFSimCqc* FSimCqc = nullptr;

TFSimCqc::TFSimCqc() : SingleStatementExamWindow(Variante()) {
    FSimCqc = this;
}

TFSimCqc::~TFSimCqc() {
    if (FSimCqc == this)
        FSimCqc = nullptr;
}

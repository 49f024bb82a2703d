/*
 * Builds the window from its variant and keeps it registered until destruction.
 */
#include "simulators/FSimCqc.h"

TFSimCqc::TFSimCqc() : SingleStatementExamWindow(Variante()) {
    formsRegistry().publish(kForm, this);
}

TFSimCqc::~TFSimCqc() {
    formsRegistry().withdraw(kForm, this);
}

/*
 * Builds the window from its variant and keeps it registered until destruction.
 */
#include "simulators/FSimCde.h"

TFSimCde::TFSimCde() : SingleStatementExamWindow(Variante()) {
    formsRegistry().publish(kForm, this);
}

TFSimCde::~TFSimCde() {
    formsRegistry().withdraw(kForm, this);
}

/*
 * Builds the window from its variant and keeps it registered until destruction.
 */
#include "simulators/FSimRev.h"

TFSimRev::TFSimRev() : SingleStatementExamWindow(Variante()) {
    formsRegistry().publish(kForm, this);
}

TFSimRev::~TFSimRev() {
    formsRegistry().withdraw(kForm, this);
}

#include "simulators/SimulatorForms.h"

#include "shell/FormsRegistry.h"
#include "simulators/FNewSim.h"
#include "simulators/FSimCde.h"
#include "simulators/FSimCqc.h"
#include "simulators/FSimRev.h"
#include "simulators/FormCigSim.h"
#include "simulators/FormSimCap.h"

void registerSimulatorForms() {
    FormsRegistry& forms = formsRegistry();
    forms.setFactory(LongLivedForm::NewSim, [] { return new TFNewSim; });
    forms.setFactory(LongLivedForm::CigSim, [] { return new TFormCigSim; });
    forms.setFactory(LongLivedForm::SimCap, [] { return new TFormSimCap; });
    forms.setFactory(LongLivedForm::SimCde, [] { return new TFSimCde; });
    forms.setFactory(LongLivedForm::SimCqc, [] { return new TFSimCqc; });
    forms.setFactory(LongLivedForm::SimRev, [] { return new TFSimRev; });
}

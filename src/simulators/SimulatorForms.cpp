#include "simulators/SimulatorForms.h"

#include "shell/FormsRegistry.h"
#include "simulators/FNewSim.h"
#include "simulators/FSimCde.h"
#include "simulators/FSimCqc.h"
#include "simulators/FSimRev.h"
#include "simulators/FormCigSim.h"
#include "simulators/FormSimCap.h"

// A school's students mostly take one or two licence classes: each of these sheets is made when
// a student first opens it.
void registerSimulatorForms() {
    FormsRegistry& forms = formsRegistry();
    constexpr auto onFirstUse = FormsRegistry::Creation::OnFirstUse;
    forms.setFactory(
        LongLivedForm::NewSim, [] { return new TFNewSim; }, onFirstUse);
    forms.setFactory(
        LongLivedForm::CigSim, [] { return new TFormCigSim; }, onFirstUse);
    forms.setFactory(
        LongLivedForm::SimCap, [] { return new TFormSimCap; }, onFirstUse);
    forms.setFactory(
        LongLivedForm::SimCde, [] { return new TFSimCde; }, onFirstUse);
    forms.setFactory(
        LongLivedForm::SimCqc, [] { return new TFSimCqc; }, onFirstUse);
    forms.setFactory(
        LongLivedForm::SimRev, [] { return new TFSimRev; }, onFirstUse);
}

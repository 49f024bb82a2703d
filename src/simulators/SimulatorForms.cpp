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
        ProgramForm::NewSim, [] { return new TFNewSim; }, onFirstUse);
    forms.setFactory(
        ProgramForm::CigSim, [] { return new TFormCigSim; }, onFirstUse);
    forms.setFactory(
        ProgramForm::SimCap, [] { return new TFormSimCap; }, onFirstUse);
    forms.setFactory(
        ProgramForm::SimCde, [] { return new TFSimCde; }, onFirstUse);
    forms.setFactory(
        ProgramForm::SimCqc, [] { return new TFSimCqc; }, onFirstUse);
    forms.setFactory(
        ProgramForm::SimRev, [] { return new TFSimRev; }, onFirstUse);
}

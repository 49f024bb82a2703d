#include "app/ProgramForms.h"

#include "crossroads/CrossroadsForms.h"
#include "options/OptionsForms.h"
#include "quiz/EngineForms.h"
#include "results/ResultsForms.h"
#include "shell/FormsRegistry.h"
#include "simulators/SimulatorForms.h"
#include "textbook/TextbookForms.h"
#include "video/VideoForms.h"

void registerProgramForms() {
    registerEngineForms();
    registerSimulatorForms();
    formsRegistry().setFactory(ProgramForm::Cross, [] {
        // The quiz form and the main menu are made before the crossroads trainer, the first of the
        // windows they open.
        linkResultsWindow();
        linkVideoToQuizForm();
        linkTextbookToQuizForm();
        return makeCrossroadsWindow();
    });
    registerVideoForms();
    registerResultsForms();
    registerOptionsForms();
}

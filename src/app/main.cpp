#include "admin/AdminForms.h"
#include "core/Globals.h"
#include "quiz/EngineForms.h"
#include "results/ResultsForms.h"
#include "shell/Application.h"
#include "shell/ProgramMain.h"
#include "simulators/SimulatorForms.h"

int main(int argc, char* argv[]) {
    TApplication app(argc, argv);
    InitGlobals();

    registerEngineForms();
    registerSimulatorForms();
    registerResultsForms();
    registerAdminForms();
    return ProgramMain();
}

#include "app/InfoSwitches.h"
#include "app/ProgramForms.h"
#include "core/Globals.h"
#include "shell/Application.h"
#include "shell/ProgramMain.h"

int main(int argc, char* argv[]) {
    if (answerInfoSwitch(argc, argv))
        return 0;
    TApplication app(argc, argv);
    InitGlobals();

    registerProgramForms();
    return ProgramMain();
}

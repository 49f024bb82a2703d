#include "app/ProgramForms.h"
#include "core/Globals.h"
#include "shell/Application.h"
#include "shell/ProgramMain.h"

int main(int argc, char* argv[]) {
    TApplication app(argc, argv);
    InitGlobals();

    registerProgramForms();
    return ProgramMain();
}

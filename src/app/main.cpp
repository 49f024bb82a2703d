/*
 * Answers the information switches first, then builds the application, its globals and the window
 * registry before handing control to ProgramMain, whose result becomes the exit code.
 */
#include "app/InfoSwitches.h"
#include "app/ProgramForms.h"
#include "core/Globals.h"
#include "platform/FontConfiguration.h"
#include "shell/Application.h"
#include "shell/ProgramMain.h"

int main(int argc, char* argv[]) {
    if (answerInfoSwitch(argc, argv))
        return 0;
    // Meanwhile the application connects to the display.
    platform::startReadingFontConfiguration();
    TApplication app(argc, argv);
    InitGlobals();

    registerProgramForms();
    return ProgramMain();
}

#include "shell/ProgramEnd.h"

#include "core/Log.h"
#include "platform/TerminationSignals.h"

namespace {
bool g_ending = false;
}

ProgramEndSteps& programEndSteps() {
    static ProgramEndSteps steps;
    return steps;
}

void EndProgram(const QString& why, int exitCode) {
    const ProgramEndSteps& steps = programEndSteps();
    if (!g_ending) {
        g_ending = true;
        WriteLog(QString(), 5, QStringLiteral("EndProgram() > Uscita dal programma - ") + why);
        if (steps.saveStudent)
            steps.saveStudent();
        if (steps.finish)
            steps.finish();
    }
    // Not QCoreApplication::quit(): it would first close every window, and a window may ask a
    // question or refuse. The entry's exit() leaves the loops as they are.
    if (steps.leave)
        steps.leave(exitCode);
}

void EndProgramOnTerminationSignals() {
    platform::onTerminationSignals([](int signal) {
        EndProgram(QStringLiteral("segnale ") + QLatin1String(platform::terminationSignalName(signal)));
    });
}

bool ProgramEnding() {
    return g_ending;
}

void ResetProgramEndForTesting() {
    g_ending = false;
    programEndSteps() = ProgramEndSteps{};
}

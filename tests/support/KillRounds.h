#pragma once

#include <QtGlobal>

// How many times a kill test kills its writer: `full` in the long form (ctest -L killtest), fewer
// when VT_KILL_ROUNDS asks for the short form that the checks of every change run.
inline int killRounds(int full) {
    const int asked = qEnvironmentVariableIntValue("VT_KILL_ROUNDS");
    return asked > 0 && asked < full ? asked : full;
}

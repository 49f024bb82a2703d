#pragma once

#include "disk/WriterRecording.h"

#include <functional>

namespace powercut {

// One crash state, rebuilt on the disk for the writer's next start.
struct CrashPoint {
    int cut = 0; // the calls before it reached the program (not all of them the disk)
    Loss loss = Loss::Nothing;
    quint32 seed = 0;
    QStringList done;      // what the writer had reported done before the cut, in order
    bool ended = false;    // the cut came after the writer's last call: all it did is done
    QString folder;        // where the state is rebuilt, with a trailing "/"
    QString where() const; // for a failing check: "cut 41 (after rename a -> b), some lost, seed 3"
    QString lastCall;
};

// How many crash states a writer's test goes through: VT_POWERCUT_STATES, else 120.
int crashStatesWanted();

// The crash states of a recorded run: cuts spread over the calls that make or change names or
// make data durable (and the marks), each rebuilt with everything unsynced lost, nothing lost, the names
// kept without the data, and mixes, about `states` in all. `check` is called on each, the state
// rebuilt in `scratch`: it starts the writer again there and looks at the result. Returns the
// number of states checked, or -1 with `error` when the log could not be replayed.
int replayCuts(const Recording& recording, const QString& scratch, int states,
               const std::function<void(const CrashPoint&)>& check, QString* error);

} // namespace powercut

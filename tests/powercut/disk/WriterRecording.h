#pragma once

#include "disk/CrashDisk.h"

#include <QProcessEnvironment>

namespace powercut {

// A writer's run under the recording library: the disk as it was before, every call the run made
// on the watched folder, and the folder as the run left it.
struct Recording {
    QString root;
    std::vector<Record> records;
    FileTree before;
    FileTree after;
    QString output; // what the run printed, for a failing check
    QString error;  // empty when the run ended well and its log was read
};

// Runs `program` with `arguments` on the files under `root`, the calls it makes there recorded.
Recording recordRun(const QString& root, const QString& program, const QStringList& arguments,
                    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

// The test program itself, running only its test `name` (a DISABLED_ one), as the writer.
Recording recordChildTest(const QString& root, const QString& name, const QProcessEnvironment& environment);

// Called by a writer under the recording library once it has reported `what` done (an answer
// saved, a restore ended): a cut after this point must keep it. Nothing when not recorded.
void markDone(const QString& what);

} // namespace powercut

#pragma once

#include "disk/CrashDisk.h"

namespace powercut {

// A school's data for a restore: "Allievi/" with the list and its two copies, "Schede/" with each
// student's archive and history. `seed` changes every file's bytes.
FileTree schoolTree(int seed, int students);

// A backup (".vtb") of `tree` written to `file`, through a copy of it in `workFolder`.
bool writeBackupOf(const FileTree& tree, const QString& workFolder, const QString& file, QString* error);

} // namespace powercut

#pragma once

#include <QString>

namespace demo {

// "Backup/01-Vantorigo.vtb": a full backup of the demo's students, the first of the automatic
// cycle, so that "Ripristina backup" has one to propose.
bool writeDemoBackup(const QString& root, QString* error);

} // namespace demo

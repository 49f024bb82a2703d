#pragma once

#include <QString>

// Recursive and bulk deletes may only reach the program's own data: a path strictly inside one
// of the data roots (the path map's root and drive folders, the program folder and the folder
// settings of the program) and holding none of them. An empty, relative or root path is refused.
// The reason of a refusal is Italian, for the log.
bool deletionAllowed(const QString& localPath, QString* reason = nullptr);

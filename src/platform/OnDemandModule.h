#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace platform {

// A shared module of the program, loaded when first needed so that the start does not wait for
// the libraries behind it. It is looked for in `folders` in order; the first file found is
// loaded, never unloaded, and its entry point resolved. nullptr with the reason (Italian, naming
// the file or the folders) when that fails.
QFunctionPointer loadModuleEntry(const QString& fileName, const QStringList& folders, const char* entry,
                                 QString& reason);

// The folders a module is looked for in: beside the running executable, then the build's folder
// of that module, so that tests and the program run from the build find it without installing.
QStringList moduleFolders(const QString& buildFolder);

} // namespace platform

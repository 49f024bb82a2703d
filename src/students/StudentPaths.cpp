/*
 * Rounds a student's code to its number and resolves file names inside the PathStu folder.
 */
#include "students/StudentPaths.h"

#include "core/InstallPaths.h"
#include "platform/PathMap.h"
#include "toolbox/ToolsText.h"

int codiceDi(const QString& codice) {
    return qRound(TrkToolsText::Str2Real(codice));
}

QString fileInPathStu(const QString& nome) {
    return platform::PathMap::resolveFile(installPaths().PathStu, nome);
}

/*
 * Finds a shared module in a list of folders and resolves its entry point, and builds the list of
 * folders to search. Failures come back as a null pointer with the reason filled in.
 */
#include "platform/OnDemandModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace platform {

QFunctionPointer loadModuleEntry(const QString& fileName, const QStringList& folders, const char* entry,
                                 QString& reason) {
    for (const QString& folder : folders) {
        const QString path = QDir(folder).absoluteFilePath(fileName);
        // Only an absent file moves the search on. The first file found decides, even when it
        // cannot be loaded.
        if (!QFileInfo(path).isFile())
            continue;
        // Never unloaded: what it makes lives until the program ends.
        auto* library = new QLibrary(path);
        // Set before resolve(), which is what loads the library.
        library->setLoadHints(QLibrary::PreventUnloadHint);
        const QFunctionPointer function = library->resolve(entry);
        if (!function) {
            // The error text belongs to the library object, so it is taken before the delete.
            reason = path + QStringLiteral(" - ") + library->errorString();
            delete library;
        }
        return function;
    }
    reason = fileName + QStringLiteral(" non trovato in ") + folders.join(QStringLiteral(", "));
    return nullptr;
}

QStringList moduleFolders(const QString& buildFolder) {
    QStringList folders;
    // applicationDirPath() needs the application object; without one, only the second folder is
    // searched.
    if (QCoreApplication::instance())
        folders << QCoreApplication::applicationDirPath();
#ifdef VT_INSTALLED_MODULE_DIR
    // An installed program loads only what its package installed.
    Q_UNUSED(buildFolder)
    folders << QStringLiteral(VT_INSTALLED_MODULE_DIR);
#else
    folders << buildFolder;
#endif
    return folders;
}

} // namespace platform

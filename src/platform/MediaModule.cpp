#include "platform/MediaModule.h"

#include "platform/MediaBackend.h"
#include "platform/PlatformLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>

namespace platform {

namespace {

struct ModuleState {
    bool attempted = false;
    MediaBackend* backend = nullptr;
    QString error;
    QString testFolder;
};

ModuleState& state() {
    static ModuleState s;
    return s;
}

QStringList searchFolders() {
    if (!state().testFolder.isEmpty())
        return {state().testFolder};
    QStringList folders;
    if (QCoreApplication::instance())
        folders << QCoreApplication::applicationDirPath();
    folders << QStringLiteral(VT_MEDIA_MODULE_DIR);
    return folders;
}

QString unavailable(const QString& reason) {
    return QStringLiteral("Modulo multimediale non disponibile: ") + reason;
}

MediaBackend* load(QString& error) {
    const QString fileName = QStringLiteral(VT_MEDIA_MODULE_FILE);
    const QStringList folders = searchFolders();
    for (const QString& folder : folders) {
        const QString path = QDir(folder).absoluteFilePath(fileName);
        if (!QFileInfo(path).isFile())
            continue;
        // Never unloaded: the players it makes live until the program ends.
        auto* library = new QLibrary(path);
        library->setLoadHints(QLibrary::PreventUnloadHint);
        const auto entry = reinterpret_cast<VtMediaBackendEntry>(library->resolve(QT_STRINGIFY(VT_MEDIA_BACKEND_ENTRY)));
        MediaBackend* backend = entry ? entry() : nullptr;
        if (!backend) {
            error = unavailable(path + QStringLiteral(" - ") +
                                (entry ? QStringLiteral("il modulo non ha creato il servizio") : library->errorString()));
            delete library;
        }
        return backend;
    }
    error = unavailable(fileName + QStringLiteral(" non trovato in ") + folders.join(QStringLiteral(", ")));
    return nullptr;
}

} // namespace

MediaBackend* mediaBackend() {
    ModuleState& s = state();
    if (!s.attempted) {
        // Marked first: the log line below may ask for a sound cue, which comes back here.
        s.attempted = true;
        s.backend = load(s.error);
        if (!s.backend)
            platformLog(2, s.error);
    }
    return s.backend;
}

QString mediaModuleError() {
    return state().error;
}

void setMediaModuleFolderForTesting(const QString& folder) {
    ModuleState& s = state();
    s = ModuleState{};
    s.testFolder = folder;
}

} // namespace platform

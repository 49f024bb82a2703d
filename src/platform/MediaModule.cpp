#include "platform/MediaModule.h"

#include "platform/MediaBackend.h"
#include "platform/OnDemandModule.h"
#include "platform/PlatformLog.h"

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
    return moduleFolders(QStringLiteral(VT_MEDIA_MODULE_DIR));
}

QString unavailable(const QString& reason) {
    return QStringLiteral("Modulo multimediale non disponibile: ") + reason;
}

MediaBackend* load(QString& error) {
    QString reason;
    const auto entry = reinterpret_cast<VtMediaBackendEntry>(loadModuleEntry(
        QStringLiteral(VT_MEDIA_MODULE_FILE), searchFolders(), QT_STRINGIFY(VT_MEDIA_BACKEND_ENTRY), reason));
    MediaBackend* backend = entry ? entry() : nullptr;
    if (!backend)
        error = unavailable(entry ? QStringLiteral(VT_MEDIA_MODULE_FILE) + QStringLiteral(" - il modulo non ha creato il servizio")
                                  : reason);
    return backend;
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

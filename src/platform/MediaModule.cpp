/*
 * Hands out the one media back end of the program, loading its module on demand. All four
 * functions go through the same OnDemandModule, so back end, error text and requested flag tell of
 * the same load attempt.
 */
#include "platform/MediaModule.h"

#include "platform/MediaBackend.h"
#include "platform/OnDemandModule.h"

namespace platform {

namespace {

OnDemandModule<MediaBackend>& module() {
    // Built on the first call, which loads nothing yet. QT_STRINGIFY expands the macro before
    // quoting it, so the symbol looked up is "vantorigoMediaBackendV4".
    static OnDemandModule<MediaBackend> media(QStringLiteral(VT_MEDIA_MODULE_FILE), QStringLiteral(VT_MEDIA_MODULE_DIR),
                                              QT_STRINGIFY(VT_MEDIA_BACKEND_ENTRY),
                                              QStringLiteral("Modulo multimediale non disponibile: "));
    return media;
}

} // namespace

MediaBackend* mediaBackend() {
    return module().backend();
}

QString mediaModuleError() {
    return module().error();
}

bool mediaModuleRequested() {
    return module().requested();
}

void setMediaModuleFolderForTesting(const QString& folder) {
    module().setFolderForTesting(folder);
}

} // namespace platform

#include "platform/NetworkModule.h"

#include "platform/NetworkBackend.h"
#include "platform/OnDemandModule.h"
#include "platform/PlatformLog.h"

namespace platform {

namespace {

struct ModuleState {
    bool attempted = false;
    NetworkBackend* backend = nullptr;
    QString error;
    QString testFolder;
};

ModuleState& state() {
    static ModuleState s;
    return s;
}

NetworkBackend* load(QString& error) {
    const ModuleState& s = state();
    const QString fileName = QStringLiteral(VT_NETWORK_MODULE_FILE);
    QString reason;
    const auto entry = reinterpret_cast<VtNetworkBackendEntry>(
        loadModuleEntry(fileName, s.testFolder.isEmpty() ? moduleFolders(QStringLiteral(VT_NETWORK_MODULE_DIR))
                                                         : QStringList{s.testFolder},
                        QT_STRINGIFY(VT_NETWORK_BACKEND_ENTRY), reason));
    NetworkBackend* backend = entry ? entry() : nullptr;
    if (!backend)
        error = QStringLiteral("Modulo di rete non disponibile: ") +
                (entry ? fileName + QStringLiteral(" - il modulo non ha creato il servizio") : reason);
    return backend;
}

} // namespace

NetworkBackend* networkBackend() {
    ModuleState& s = state();
    if (!s.attempted) {
        s.attempted = true;
        s.backend = load(s.error);
        if (!s.backend)
            platformLog(2, s.error);
    }
    return s.backend;
}

QString networkModuleError() {
    return state().error;
}

void setNetworkModuleFolderForTesting(const QString& folder) {
    ModuleState& s = state();
    s = ModuleState{};
    s.testFolder = folder;
}

} // namespace platform

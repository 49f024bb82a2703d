#include "platform/NetworkModule.h"

#include "platform/NetworkBackend.h"
#include "platform/OnDemandModule.h"

namespace platform {

namespace {

OnDemandModule<NetworkBackend>& module() {
    static OnDemandModule<NetworkBackend> network(
        QStringLiteral(VT_NETWORK_MODULE_FILE), QStringLiteral(VT_NETWORK_MODULE_DIR),
        QT_STRINGIFY(VT_NETWORK_BACKEND_ENTRY), QStringLiteral("Modulo di rete non disponibile: "));
    return network;
}

} // namespace

NetworkBackend* networkBackend() {
    return module().backend();
}

QString networkModuleError() {
    return module().error();
}

void setNetworkModuleFolderForTesting(const QString& folder) {
    module().setFolderForTesting(folder);
}

} // namespace platform

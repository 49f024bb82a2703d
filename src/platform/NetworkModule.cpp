/*
 * Hands out the program's network back end, from one module loaded on demand or from a back end
 * set by a test. Folder and error text concern the module alone, whatever the test has set.
 */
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

NetworkBackend* backendForTesting = nullptr;

} // namespace

NetworkBackend* networkBackend() {
    // Checked before the module, so nothing is loaded while a test's back end is set. The pointer
    // is not owned and must stay valid until it is replaced or cleared.
    if (backendForTesting)
        return backendForTesting;
    return module().backend();
}

QString networkModuleError() {
    return module().error();
}

void setNetworkModuleFolderForTesting(const QString& folder) {
    module().setFolderForTesting(folder);
}

void setNetworkBackendForTesting(NetworkBackend* backend) {
    backendForTesting = backend;
}

} // namespace platform

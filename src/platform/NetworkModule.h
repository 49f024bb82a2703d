#pragma once

#include <QString>

namespace platform {

class NetworkBackend;

// The network back end of the shared module, loaded on the first call and never unloaded. When
// the module is missing or broken the reason is logged once and the answer is nullptr from then on.
NetworkBackend* networkBackend();
// Why there is no back end ("Modulo di rete non disponibile: …"); empty once it is loaded.
QString networkModuleError();

// Looks only in `folder` from the next call on and forgets an earlier answer; empty: the usual
// search again.
void setNetworkModuleFolderForTesting(const QString& folder);
// Answers `backend` (not owned) instead of the module until called with nullptr.
void setNetworkBackendForTesting(NetworkBackend* backend);

} // namespace platform

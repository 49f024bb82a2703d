#pragma once

#include "platform/NetworkBackend.h"

namespace network {

// The module's download (platform::NetworkBackend::download): streamed into "<file>.part" on the
// caller's thread, renamed over `file` only when the whole body is in.
std::unique_ptr<platform::DownloadJob> startDownload(const platform::DownloadRequest& request,
                                                     std::function<void(qint64, qint64)> progress,
                                                     std::function<void(const platform::DownloadResult&)> finished);

} // namespace network

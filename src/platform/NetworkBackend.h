#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// What the network module does for the program: pages fetched over HTTP(S). The module is loaded
// on the first request (platform/NetworkModule.h).
class NetworkBackend {
public:
    virtual ~NetworkBackend() = default;
    // An HTTP GET of `url`, waiting at most `timeoutMs` with the event loop running; a page
    // longer than `largest` bytes is cut off as an error. True with the page in
    // `body`; false with what came in `body` and the reason in `error`.
    virtual bool fetchPage(const QString& url, int timeoutMs, qint64 largest, QByteArray& body, QString& error) = 0;
};

} // namespace platform

// The module's one entry point; the number changes whenever the interface above does, so that a
// module of another build is refused instead of misread.
#define VT_NETWORK_BACKEND_ENTRY vantorigoNetworkBackendV1

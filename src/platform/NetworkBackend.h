#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

namespace platform {

// One file being downloaded; dropping the handle or calling cancel() stops it. After a stop no
// callback comes any more and "<file>.part" is removed.
class DownloadJob {
public:
    virtual ~DownloadJob() = default;
    virtual void cancel() = 0;
};

struct DownloadRequest {
    QString url;                // https only; a redirect to anything but https is a failure
    QString file;               // written as file + ".part" while it comes in, renamed when complete
    qint64 largest = 0;         // a body longer than this is a failure (0: no download at all)
    int stallTimeoutMs = 30000; // no byte for this long is a failure
};

struct DownloadResult {
    bool ok = false;
    QString error;    // why it failed, in words for the log and the user
    qint64 bytes = 0; // bytes in `file` when ok
};

// What the network module does for the program: pages and files fetched over HTTP(S) and
// signatures checked. The module is loaded on the first request (platform/NetworkModule.h).
class NetworkBackend {
public:
    virtual ~NetworkBackend() = default;
    // An HTTP GET of `url`, waiting at most `timeoutMs` with the event loop running; a page
    // longer than `largest` bytes is cut off as an error. True with the page in
    // `body`; false with what came in `body` and the reason in `error`.
    virtual bool fetchPage(const QString& url, int timeoutMs, qint64 largest, QByteArray& body, QString& error) = 0;

    // Starts a download and returns at once; the event loop drives it. `progress` (received,
    // total or -1 when unknown) comes at most ten times a second; `finished` comes exactly once
    // unless the job is cancelled or dropped first. Certificates are always checked; a status
    // other than 2xx, a body shorter or longer than its Content-Length, or one past `largest`
    // fail.
    virtual std::unique_ptr<DownloadJob> download(const DownloadRequest& request,
                                                  std::function<void(qint64 received, qint64 total)> progress,
                                                  std::function<void(const DownloadResult&)> finished) = 0;

    // True when `sigFile` holds a 64-byte detached Ed25519ph signature of the whole of `file`
    // made with the secret half of `publicKey` (32 bytes); the file is read in pieces.
    virtual bool verifySignature(const QString& file, const QString& sigFile, const QByteArray& publicKey,
                                 QString& error) = 0;

    // Adds the certificates of a PEM file to those trusted for HTTPS, from the next request on.
    // Only tests and the demo call it (safe mode).
    virtual bool trustCertificatesForTesting(const QString& pemFile, QString& error) = 0;
};

} // namespace platform

// The module's one entry point; the number changes whenever the interface above does, so that a
// module of another build is refused instead of misread.
#define VT_NETWORK_BACKEND_ENTRY vantorigoNetworkBackendV2

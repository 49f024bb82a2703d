/*
 * Gives the program its network services through one backend object. Pages are fetched here, with
 * the caller held in a local event loop until the reply ends; downloads, signature checks and
 * certificates are passed on to their own modules. The object keeps no state between calls.
 */
#include "network/StreamingDownload.h"
#include "network/TrustedCertificates.h"
#include "platform/NetworkBackend.h"
#include "signature/SignatureCheck.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace {

class PageFetcher final : public platform::NetworkBackend {
public:
    bool fetchPage(const QString& url, int timeoutMs, qint64 largest, QByteArray& body, QString& error) override {
        QNetworkAccessManager network;
        QNetworkRequest request(QUrl::fromUserInput(url));
        // Limits the time without any data moving, not the whole fetch. Like the settings below,
        // it must be in place before get().
        request.setTransferTimeout(timeoutMs);
        request.setSslConfiguration(network::requestSslConfiguration());
        QNetworkReply* reply = network.get(request);
        // A server that sends without end is cut off.
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply, largest](qint64 received, qint64) {
            // Exactly `largest` bytes still pass; one more aborts the reply, which then finishes
            // with an error.
            if (received > largest)
                reply->abort();
        });
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // A reply already finished would not send the signal again, and the loop would never quit.
        if (!reply->isFinished())
            loop.exec();
        // Filled on failure too, so the caller must go by the returned value.
        body = reply->read(largest);
        const bool ok = reply->error() == QNetworkReply::NoError;
        if (!ok)
            error = reply->errorString();
        delete reply;
        return ok;
    }

    std::unique_ptr<platform::DownloadJob>
    download(const platform::DownloadRequest& request, std::function<void(qint64, qint64)> progress,
             std::function<void(const platform::DownloadResult&)> finished) override {
        // Returns while the transfer is still running, and needs the caller's event loop to
        // advance. Dropping the returned job stops it with no further callback.
        return network::startDownload(request, std::move(progress), std::move(finished));
    }

    bool verifySignature(const QString& file, const QString& sigFile, const QByteArray& publicKey,
                         QString& error) override {
        return signature::verifyDetachedSignature(file, sigFile, publicKey, error);
    }

    bool trustCertificatesForTesting(const QString& pemFile, QString& error) override {
        return network::trustCertificates(pemFile, error);
    }
};

} // namespace

// C linkage keeps the exported name free of C++ mangling. Each call returns the same static
// object, which the caller must not delete.
extern "C" Q_DECL_EXPORT platform::NetworkBackend* VT_NETWORK_BACKEND_ENTRY() {
    static PageFetcher fetcher;
    return &fetcher;
}

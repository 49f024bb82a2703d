#include "network/StreamingDownload.h"

#include "network/TrustedCertificates.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <cstdio>

namespace network {

namespace {

// What Qt Network may hold for a reply the program has not read yet, and what one read takes:
// together the memory a download of any size needs.
constexpr qint64 kReadBuffer = 1024 * 1024;
constexpr qint64 kPiece = 256 * 1024;
constexpr qint64 kProgressEveryMs = 100;

class Transfer : public QObject {
public:
    Transfer(platform::DownloadRequest request, std::function<void(qint64, qint64)> progress,
             std::function<void(const platform::DownloadResult&)> finished)
        : m_request(std::move(request)), m_progress(std::move(progress)), m_finished(std::move(finished)),
          m_part(m_request.file + QStringLiteral(".part")) {
        m_stall.setSingleShot(true);
        m_stall.setInterval(m_request.stallTimeoutMs);
        connect(&m_stall, &QTimer::timeout, this, [this] {
            fail(QStringLiteral("Nessun dato ricevuto per %1 secondi: download interrotto.")
                     .arg(m_request.stallTimeoutMs / 1000.0));
        });
    }

    // Failures found before any byte moves are reported from the event loop too, so that the
    // caller always has its job in hand when `finished` comes.
    void start() {
        const QUrl url(m_request.url, QUrl::StrictMode);
        QString refusal;
        if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty())
            refusal = QStringLiteral("Indirizzo non ammesso, è accettato solo https: %1").arg(m_request.url);
        else if (m_request.largest <= 0 || m_request.file.isEmpty())
            refusal = QStringLiteral("Download senza file di destinazione o dimensione massima.");
        else if (!openPart())
            refusal = QStringLiteral("Impossibile creare il file %1: %2").arg(m_part.fileName(), m_part.errorString());
        if (!refusal.isEmpty()) {
            QTimer::singleShot(0, this, [this, refusal] { fail(refusal); });
            return;
        }
        m_reply = m_network.get(networkRequest(url));
        m_reply->setReadBufferSize(kReadBuffer);
        connect(m_reply, &QNetworkReply::redirected, this, &Transfer::redirected);
        connect(m_reply, &QNetworkReply::readyRead, this, &Transfer::readBody);
        connect(m_reply, &QNetworkReply::finished, this, &Transfer::replyFinished);
        m_stall.start();
    }

    // No callback after this, and nothing of the download stays on disk.
    void stop() {
        if (m_done)
            return;
        m_done = true;
        m_stall.stop();
        if (m_reply) {
            disconnect(m_reply, nullptr, this, nullptr);
            // Deleting the reply aborts its request; an abort() from inside one of its own signals
            // would make Qt Network report a second error.
            m_reply->deleteLater();
            m_reply = nullptr;
        }
        if (m_part.isOpen())
            m_part.close();
        if (m_partCreated)
            m_part.remove();
        m_progress = nullptr;
        m_finished = nullptr;
    }

private:
    static QNetworkRequest networkRequest(const QUrl& url) {
        QNetworkRequest request(url);
        request.setSslConfiguration(requestSslConfiguration());
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
        // The bytes as the server stores them: Content-Length then counts what is written.
        request.setRawHeader("Accept-Encoding", "identity");
        request.setHeader(QNetworkRequest::UserAgentHeader,
                          QFileInfo(QCoreApplication::applicationFilePath()).fileName());
        return request;
    }

    bool openPart() {
        // A leftover of an earlier run is replaced; a folder or a link in its place is not
        // followed, so the open below fails or creates a fresh file.
        QFile::remove(m_part.fileName());
        m_partCreated = m_part.open(QIODevice::WriteOnly | QIODevice::NewOnly);
        return m_partCreated;
    }

    void redirected(const QUrl& target) {
        if (target.scheme() != QLatin1String("https")) {
            fail(QStringLiteral("Reindirizzamento verso un indirizzo non sicuro rifiutato: %1")
                     .arg(target.toDisplayString()));
            return;
        }
        m_stall.start();
        emit m_reply->redirectAllowed();
    }

    // Checked once, before the first byte of the body is stored.
    bool acceptResponse() {
        if (m_accepted)
            return true;
        const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status < 200 || status > 299) {
            fail(QStringLiteral("Il server ha risposto %1 %2 per %3")
                     .arg(status)
                     .arg(m_reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString(), m_request.url));
            return false;
        }
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid())
            m_expected = length.toLongLong();
        if (m_expected > m_request.largest) {
            fail(tooLarge());
            return false;
        }
        m_accepted = true;
        return true;
    }

    QString tooLarge() const {
        return QStringLiteral("Il file %1 supera la dimensione massima di %2 byte.")
            .arg(m_request.url)
            .arg(m_request.largest);
    }

    // False when the download failed on the way.
    bool storeAvailable() {
        QByteArray piece(kPiece, Qt::Uninitialized);
        while (m_reply->bytesAvailable() > 0) {
            const qint64 read = m_reply->read(piece.data(), kPiece);
            if (read <= 0)
                break;
            if (m_received + read > m_request.largest) {
                fail(tooLarge());
                return false;
            }
            if (m_part.write(piece.constData(), read) != read) {
                fail(QStringLiteral("Errore di scrittura di %1: %2").arg(m_part.fileName(), m_part.errorString()));
                return false;
            }
            m_received += read;
        }
        return true;
    }

    void readBody() {
        if (m_done || !acceptResponse() || !storeAvailable())
            return;
        m_stall.start();
        if (m_progress && (!m_sinceProgress.isValid() || m_sinceProgress.elapsed() >= kProgressEveryMs)) {
            m_sinceProgress.start();
            m_progress(m_received, m_expected);
        }
    }

    void replyFinished() {
        if (m_done)
            return;
        const QNetworkReply::NetworkError error = m_reply->error();
        // A status that says why weighs more than the transport error Qt makes of it.
        if (m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid() && !acceptResponse())
            return;
        if (error != QNetworkReply::NoError) {
            fail(QStringLiteral("Download di %1 non riuscito: %2").arg(m_request.url, m_reply->errorString()));
            return;
        }
        if (!storeAvailable())
            return;
        if (m_expected >= 0 && m_received != m_expected) {
            fail(QStringLiteral("Download di %1 incompleto: %2 byte su %3.")
                     .arg(m_request.url)
                     .arg(m_received)
                     .arg(m_expected));
            return;
        }
        if (m_received == 0) {
            fail(QStringLiteral("Nessun dato ricevuto da %1.").arg(m_request.url));
            return;
        }
        complete();
    }

    // The file appears under its name only whole: the rename replaces an older one in one step.
    // No sync to disk: a file cut by a power loss fails its signature and is fetched again.
    void complete() {
        const bool flushed = m_part.flush();
        m_part.close();
        if (!flushed || m_part.error() != QFileDevice::NoError) {
            fail(QStringLiteral("Errore di scrittura di %1: %2").arg(m_part.fileName(), m_part.errorString()));
            return;
        }
        if (std::rename(QFile::encodeName(m_part.fileName()).constData(),
                        QFile::encodeName(m_request.file).constData()) != 0) {
            fail(QStringLiteral("Impossibile salvare il file %1.").arg(m_request.file));
            return;
        }
        const qint64 received = m_received;
        auto finished = std::move(m_finished);
        m_partCreated = false; // renamed: nothing to remove any more
        stop();
        if (finished)
            finished({true, QString(), received});
    }

    void fail(const QString& error) {
        if (m_done)
            return;
        auto finished = std::move(m_finished);
        stop();
        if (finished)
            finished({false, error, 0});
    }

    platform::DownloadRequest m_request;
    std::function<void(qint64, qint64)> m_progress;
    std::function<void(const platform::DownloadResult&)> m_finished;
    QNetworkAccessManager m_network;
    QNetworkReply* m_reply = nullptr;
    QFile m_part;
    QTimer m_stall;
    QElapsedTimer m_sinceProgress;
    qint64 m_received = 0;
    qint64 m_expected = -1;
    bool m_partCreated = false;
    bool m_accepted = false;
    bool m_done = false;
};

// The transfer outlives its job until the event loop next turns: a job may be dropped from
// inside one of its own callbacks, while Qt Network is still delivering the signal.
class Job final : public platform::DownloadJob {
public:
    explicit Job(Transfer* transfer) : m_transfer(transfer) {}
    ~Job() override {
        m_transfer->stop();
        m_transfer->deleteLater();
    }
    void cancel() override { m_transfer->stop(); }

private:
    Transfer* m_transfer;
};

} // namespace

std::unique_ptr<platform::DownloadJob> startDownload(const platform::DownloadRequest& request,
                                                     std::function<void(qint64, qint64)> progress,
                                                     std::function<void(const platform::DownloadResult&)> finished) {
    auto* transfer = new Transfer(request, std::move(progress), std::move(finished));
    auto job = std::make_unique<Job>(transfer);
    transfer->start();
    return job;
}

} // namespace network

/*
 * Serves canned HTTP answers over TLS from a table of routes keyed by path. The serve methods fill
 * the table, and the variants first register a plain route and then change single fields of it.
 * Once listen() has loaded the certificate and key, each connection collects its request up to the
 * blank line, and answer() looks the path up, writes the head and starts a pump that feeds the
 * body to the socket. Everything runs from socket and timer signals on one thread, so the table
 * and the request log need no lock.
 */
#include "support/net/LoopbackHttpsServer.h"

#include <QFile>
#include <QHostAddress>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTimer>

#include <memory>

namespace testsupport {

namespace {

// Enough queued on the socket to keep the link busy, little enough to keep a long stream's
// memory small.
constexpr qint64 kQueued = 512 * 1024;

QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 302:
        return "Found";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

// A file that cannot be opened reads as empty, which listen() then sees as no certificate or a
// null key.
QByteArray readAll(const QString& fileName) {
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

LoopbackHttpsServer::LoopbackHttpsServer(QString certificatePem, QString keyPem)
    : m_certificatePem(std::move(certificatePem)), m_keyPem(std::move(keyPem)) {
    connect(&m_server, &QTcpServer::pendingConnectionAvailable, this, &LoopbackHttpsServer::accept);
}

QString LoopbackHttpsServer::certificateFile() {
    return QStringLiteral(VT_TEST_NET_DIR "/loopback-cert.pem");
}

QString LoopbackHttpsServer::keyFile() {
    return QStringLiteral(VT_TEST_NET_DIR "/loopback-key.pem");
}

bool LoopbackHttpsServer::listen(quint16 port) {
    const QList<QSslCertificate> certificates = QSslCertificate::fromData(readAll(m_certificatePem), QSsl::Pem);
    // Read as an elliptic-curve key: a PEM file with another kind of key gives a null key, and
    // listen() returns false.
    const QSslKey key(readAll(m_keyPem), QSsl::Ec, QSsl::Pem);
    if (certificates.isEmpty() || key.isNull())
        return false;
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(certificates.first());
    configuration.setPrivateKey(key);
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    m_server.setSslConfiguration(configuration);
    // Port 0 lets the system pick a free one, so port() and url() are of use only after this call.
    return m_server.listen(QHostAddress::LocalHost, port);
}

quint16 LoopbackHttpsServer::port() const {
    return m_server.serverPort();
}

QString LoopbackHttpsServer::url(const QString& path) const {
    return QStringLiteral("https://127.0.0.1:%1%2").arg(port()).arg(path);
}

void LoopbackHttpsServer::serveBytes(const QString& path, const QByteArray& body) {
    Route r;
    r.declaredLength = r.total = body.size();
    r.source = [body](qint64 offset, qint64 length) { return body.mid(offset, length); };
    route(path, std::move(r));
}

void LoopbackHttpsServer::serveFile(const QString& path, const QString& fileName) {
    Route r;
    r.declaredLength = r.total = QFile(fileName).size();
    // A std::function must be copyable and QFile is not, so the copies of the route share one
    // handle. It is opened at the first read, not here.
    auto file = std::make_shared<QFile>(fileName);
    r.source = [file](qint64 offset, qint64 length) {
        if (!file->isOpen() && !file->open(QIODevice::ReadOnly))
            return QByteArray();
        // Two connections may read the same file in turns through the shared handle, so every read
        // sets its own position.
        file->seek(offset);
        return file->read(length);
    };
    route(path, std::move(r));
}

void LoopbackHttpsServer::serveStatus(const QString& path, int status) {
    // The reason phrase is the body too: status 503 is not in the list, so it answers "503 Status"
    // with the six bytes "Status".
    serveBytes(path, reasonPhrase(status));
    m_routes[path].status = status;
}

void LoopbackHttpsServer::serveRedirect(const QString& path, const QString& location) {
    serveBytes(path, QByteArray());
    m_routes[path].status = 302;
    // The header must bring its own line end, because answer() puts the blank line that closes the
    // head right after it.
    m_routes[path].extraHeaders = "Location: " + location.toUtf8() + "\r\n";
}

void LoopbackHttpsServer::serveWrongLength(const QString& path, const QByteArray& body, qint64 declaredLength) {
    serveBytes(path, body);
    // Only the header changes; total stays the body's size. Ten bytes declared as 20 are followed
    // by the close, ten short of the promise.
    m_routes[path].declaredLength = declaredLength;
}

void LoopbackHttpsServer::serveSlow(const QString& path, qint64 total, qint64 piece, int intervalMs) {
    serveStream(path, total);
    m_routes[path].piece = piece;
    m_routes[path].intervalMs = intervalMs;
}

void LoopbackHttpsServer::serveStream(const QString& path, qint64 total) {
    Route r;
    r.declaredLength = r.total = total;
    // Bytes are computed from their offset when asked for, so a stream of any length takes no more
    // memory than the pieces in flight.
    r.source = [](qint64 offset, qint64 length) {
        QByteArray bytes(length, Qt::Uninitialized);
        for (qint64 i = 0; i < length; ++i)
            bytes[i] = streamByte(offset + i);
        return bytes;
    };
    route(path, std::move(r));
}

void LoopbackHttpsServer::accept() {
    while (QTcpSocket* pending = m_server.nextPendingConnection()) {
        auto* socket = qobject_cast<QSslSocket*>(pending);
        if (!socket) {
            pending->deleteLater();
            continue;
        }
        connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
        auto request = std::make_shared<QByteArray>();
        // The buffer belongs to this one connection, and a request may arrive in several reads.
        // The state before the append is compared with the state after it, so only the read that
        // completes the head starts an answer.
        connect(socket, &QIODevice::readyRead, this, [this, socket, request] {
            const bool answered = request->contains("\r\n\r\n");
            request->append(socket->readAll()); // a client sends one request per connection
            if (!answered && request->contains("\r\n\r\n"))
                answer(socket, request->left(request->indexOf("\r\n")));
        });
    }
}

void LoopbackHttpsServer::answer(QSslSocket* socket, const QByteArray& requestLine) {
    const QList<QByteArray> words = requestLine.split(' ');
    // The target is matched exactly as sent, with any query or percent escapes, so routes must be
    // registered in that form.
    const QString path = words.size() >= 2 ? QString::fromUtf8(words.at(1)) : QString();
    m_requests << QStringLiteral("GET ") + path;
    // The answer works on a copy, so registering the path again does not disturb a body already on
    // its way. An unknown path gets a 404 with length 0 and no source, which the pump never calls
    // because total is 0.
    const Route r = m_routes.contains(path) ? m_routes.value(path) : Route{404, {}, 0, 0, 0, 0, {}};

    QByteArray head = "HTTP/1.1 " + QByteArray::number(r.status) + ' ' + reasonPhrase(r.status) + "\r\n";
    if (r.declaredLength >= 0)
        head += "Content-Length: " + QByteArray::number(r.declaredLength) + "\r\n";
    head += "Content-Type: application/octet-stream\r\nConnection: close\r\n" + r.extraHeaders + "\r\n";
    socket->write(head);

    // Sends what fits in the queue; called again whenever bytes leave it or the next piece is due.
    auto offset = std::make_shared<qint64>(0);
    auto pump = std::make_shared<std::function<void()>>();
    QPointer<QSslSocket> guarded(socket);
    *pump = [guarded, r, offset, pump] {
        // Also ends the calls that still come while the socket is closing, when the last bytes
        // leave it.
        if (!guarded || guarded->state() != QAbstractSocket::ConnectedState)
            return;
        if (r.intervalMs > 0) {
            // Paced: 10 bytes in pieces of 4 go out as 4, 4 and 2, and the call after the third
            // piece closes, one interval later.
            if (*offset < r.total) {
                const QByteArray piece = r.source(*offset, qMin(r.piece, r.total - *offset));
                *offset += piece.size();
                guarded->write(piece);
                QTimer::singleShot(r.intervalMs, guarded, [pump] { (*pump)(); });
                return;
            }
        } else {
            // The limit is tested before a piece is added, so the queue can pass it by up to one
            // piece.
            while (*offset < r.total && guarded->encryptedBytesToWrite() + guarded->bytesToWrite() < kQueued) {
                const QByteArray piece = r.source(*offset, qMin(r.piece, r.total - *offset));
                if (piece.isEmpty())
                    break;
                *offset += piece.size();
                guarded->write(piece);
            }
            if (*offset < r.total)
                return;
        }
        // Qt sends what is still queued before it closes, so the tail of the body is not lost.
        guarded->disconnectFromHost();
    };
    // A paced route must not listen to this signal, or each piece leaving the socket would bring
    // on the next at once.
    if (r.intervalMs == 0)
        connect(socket, &QSslSocket::encryptedBytesWritten, socket, [pump] { (*pump)(); });
    // The pump holds itself through its own capture; the socket's end releases it.
    connect(socket, &QObject::destroyed, [pump] { *pump = nullptr; });
    (*pump)();
}

} // namespace testsupport

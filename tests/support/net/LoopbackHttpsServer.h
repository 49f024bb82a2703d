#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QSslServer>
#include <QString>

#include <functional>

namespace testsupport {

// An HTTPS server on 127.0.0.1 for tests and benchmarks of downloads: each path answers with a
// fixed body, a status, a redirect, a lying Content-Length, a slow trickle or a long stream. It
// runs on the caller's thread, so the caller's event loop must turn while a client talks to it.
// Every answer closes its connection.
class LoopbackHttpsServer : public QObject {
public:
    // The committed test certificate (a self-signed one for 127.0.0.1) unless other PEM files are
    // given; listen() fails when they cannot be read.
    explicit LoopbackHttpsServer(QString certificatePem = certificateFile(), QString keyPem = keyFile());

    // The PEM file a client trusts to accept the test certificate.
    static QString certificateFile();
    static QString keyFile();

    bool listen(quint16 port = 0);
    quint16 port() const;
    // "https://127.0.0.1:<port>" + path.
    QString url(const QString& path) const;
    // Requests answered so far, "GET /path" each.
    const QStringList& requests() const { return m_requests; }

    void serveBytes(const QString& path, const QByteArray& body);
    // The file's bytes, read in pieces while they are sent.
    void serveFile(const QString& path, const QString& file);
    void serveStatus(const QString& path, int status);
    void serveRedirect(const QString& path, const QString& location);
    // Declares `declaredLength` (none when -1) but sends `body`, then closes.
    void serveWrongLength(const QString& path, const QByteArray& body, qint64 declaredLength);
    // `total` bytes in pieces of `piece`, one every `intervalMs`.
    void serveSlow(const QString& path, qint64 total, qint64 piece, int intervalMs);
    // `total` bytes of streamPattern(), as fast as the client takes them.
    void serveStream(const QString& path, qint64 total);

    // Byte `offset` of a stream is streamByte(offset): a client can check what it stored.
    static char streamByte(qint64 offset) { return char('a' + offset % 23); }

private:
    struct Route {
        int status = 200;
        QByteArray extraHeaders;
        qint64 declaredLength = -1; // -1: no Content-Length, the end of the connection ends the body
        qint64 total = 0;
        qint64 piece = 256 * 1024;
        int intervalMs = 0;
        std::function<QByteArray(qint64 offset, qint64 length)> source;
    };

    void accept();
    void answer(class QSslSocket* socket, const QByteArray& requestLine);
    void route(const QString& path, Route route) { m_routes.insert(path, std::move(route)); }

    QString m_certificatePem;
    QString m_keyPem;
    QSslServer m_server;
    QHash<QString, Route> m_routes;
    QStringList m_requests;
};

} // namespace testsupport

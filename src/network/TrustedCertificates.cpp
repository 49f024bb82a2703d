/*
 * Keeps one list of extra certificate authorities for the whole process. trustCertificates reads a
 * PEM file and appends what it holds; requestSslConfiguration builds a new configuration from Qt's
 * default and that list at each call, so a configuration handed out earlier does not gain
 * certificates added later.
 */
#include "network/TrustedCertificates.h"

#include "platform/RegularFile.h"

#include <QSslCertificate>

namespace network {

namespace {

constexpr qint64 kLargestPem = 1024 * 1024;

QList<QSslCertificate>& added() {
    static QList<QSslCertificate> certificates;
    return certificates;
}

} // namespace

QSslConfiguration requestSslConfiguration() {
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    if (!added().isEmpty())
        configuration.addCaCertificates(added());
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    return configuration;
}

bool trustCertificates(const QString& pemFile, QString& error) {
    QString reason;
    const std::optional<QByteArray> pem = platform::readRegularFile(pemFile, kLargestPem, &reason);
    if (!pem) {
        error = QStringLiteral("File dei certificati non utilizzabile: %1").arg(reason);
        return false;
    }
    const QList<QSslCertificate> certificates = QSslCertificate::fromData(*pem, QSsl::Pem);
    if (certificates.isEmpty()) {
        error = QStringLiteral("Nessun certificato valido in %1").arg(pemFile);
        return false;
    }
    // Duplicates are not looked for: loading one file twice stores its certificates twice.
    added() << certificates;
    return true;
}

} // namespace network

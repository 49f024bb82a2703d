#pragma once

#include <QSslConfiguration>
#include <QString>

namespace network {

// The TLS settings of every request of the module: the system's certificate authorities plus
// those a test or the demo added.
QSslConfiguration requestSslConfiguration();

// Adds the certificates of a PEM file (at most 1 MB) from the next request on.
bool trustCertificates(const QString& pemFile, QString& error);

} // namespace network

#pragma once

#include <QByteArray>
#include <QString>

// Where updates come from and whose signature they must carry. Releases are signed with the
// school-software maker's offline key; only its public half is compiled in. Outside real mode
// (tests, the demo) the environment may name another site (VANTORIGO_UPDATE_URL), a certificate
// authority to trust (VANTORIGO_UPDATE_CA, a PEM file) and another public key
// (VANTORIGO_UPDATE_KEY, 64 hex digits); in real mode these are ignored.
namespace platform {
class NetworkBackend;
}

namespace updatesite {

QString sitoWeb();                          // the site named in the no-connection message
QString paginaAggiornamenti();              // the update page's address
QString indirizzoFile(const QString& nome); // an installer's or signature's address
QByteArray chiavePubblica();                // 32 bytes
QString certificatiDiProva();               // a PEM file to trust, or empty
// The network module, with the test certificates trusted once; nullptr with the reason.
platform::NetworkBackend* rete(QString& errore);

} // namespace updatesite

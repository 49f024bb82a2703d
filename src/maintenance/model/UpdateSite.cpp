/*
 * Supplies the addresses, the public key and the network backend that updates work with. Each
 * environment override is read through prova(), which yields an empty string in real mode, so the
 * built-in site and key then apply. File addresses are built on base(), and rete() offers the test
 * certificates to the backend before returning it.
 */
#include "maintenance/model/UpdateSite.h"

#include "core/Log.h"
#include "platform/NetworkBackend.h"
#include "platform/NetworkModule.h"
#include "platform/SafeMode.h"

#include <QRegularExpression>

namespace updatesite {

namespace {

constexpr char kSito[] = "https://www.vantorigo.it";
constexpr char kChiave[] = VT_UPDATE_PUBLIC_KEY;

QString prova(const char* nome) {
    return platform::isRealMode() ? QString() : qEnvironmentVariable(nome);
}

QString base() {
    QString sito = prova("VANTORIGO_UPDATE_URL");
    if (sito.isEmpty())
        sito = QLatin1String(kSito);
    // Trailing slashes all go, because indirizzoFile() adds its own: a site given with two of them
    // still gets a single one before "files".
    while (sito.endsWith(QLatin1Char('/')))
        sito.chop(1);
    return sito;
}

} // namespace

QString sitoWeb() {
    return base();
}

QString paginaAggiornamenti() {
    return indirizzoFile(QStringLiteral("SoftwareUpd.htm"));
}

QString indirizzoFile(const QString& nome) {
    return base() + QStringLiteral("/files/") + nome;
}

QByteArray chiavePubblica() {
    // A mistyped key must not turn into some other key: anything but 64 hex digits is ignored.
    static const QRegularExpression esadecimale(QStringLiteral(R"(\A[0-9A-Fa-f]{64}\z)"));
    const QString altra = prova("VANTORIGO_UPDATE_KEY");
    if (esadecimale.match(altra).hasMatch())
        return QByteArray::fromHex(altra.toLatin1());
    return QByteArray::fromHex(kChiave);
}

QString certificatiDiProva() {
    return prova("VANTORIGO_UPDATE_CA");
}

platform::NetworkBackend* rete(QString& errore) {
    platform::NetworkBackend* backend = platform::networkBackend();
    if (!backend) {
        errore = platform::networkModuleError();
        return nullptr;
    }
    // Remembers which backend has taken the test certificates, so later calls do not load them
    // again. A failed load is only logged and leaves this unchanged: the backend is still
    // returned, and the next call tries once more.
    static platform::NetworkBackend* fidato = nullptr;
    const QString ca = certificatiDiProva();
    if (!ca.isEmpty() && fidato != backend) {
        QString motivo;
        if (backend->trustCertificatesForTesting(ca, motivo))
            fidato = backend;
        else
            WriteLog({}, 2, QStringLiteral("UrkUtils/Aggiornamenti > Certificati di prova non letti - ") + motivo);
    }
    return backend;
}

} // namespace updatesite

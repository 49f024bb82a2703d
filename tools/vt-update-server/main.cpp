// vt-update-server: the update site of the demo, on 127.0.0.1 over HTTPS with the demo
// certificate. It offers the given program the package of the next build, signed with the demo
// key; the program trusts both only through the safe-mode overrides (scripts/update-demo).
// Building the whole program again for one build more would take minutes, so the package is a
// stand-in: the name and control data of the next build's package, with no program inside. Where
// a real package was built (the package check), it is offered instead, signed the same way.
#include "platform/InstallerPackage.h"
#include "platform/SaveFile.h"
#include "platform/ToolArguments.h"
#include "support/net/DetachedSigning.h"
#include "support/net/LoopbackHttpsServer.h"
#include "support/net/StandInPackage.h"
#include "toolbox/TrkTools.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace {

constexpr int kFailed = 1;
constexpr int kUsage = 2;

QString uso() {
    return QStringLiteral("Uso: vt-update-server PROGRAMMA CARTELLA [PORTA [PACCHETTO]]\n"
                          "Offre a PROGRAMMA, da https://127.0.0.1:PORTA (8443 se non indicata, una porta libera\n"
                          "se 0), un aggiornamento firmato con la chiave dimostrativa: il pacchetto Debian\n"
                          "PACCHETTO, o un pacchetto dimostrativo della build successiva, senza il programma;\n"
                          "i file servono da CARTELLA.\n");
}

bool save(const QString& file, const QByteArray& bytes) {
    return platform::saveFile(file, bytes);
}

// What the site offers: the package file and its name as the page gives it.
struct Offer {
    QString package;
    QString name;
};

// Writes the offered package (`given`, or a stand-in of the next build when empty), its signature
// and the page naming it for the program's build; the offer, with no name on failure.
Offer prepare(const QString& program, const QString& folder, const QString& given, QTextStream& err) {
    // The program looks for its installer by name: a package under any other name would not be
    // offered at all.
    if (!given.isEmpty() && platform::installerBuild(QFileInfo(given).fileName()).isEmpty()) {
        err << "vt-update-server: " << given << " non ha il nome di un pacchetto del programma ("
            << platform::installerFileMask() << ")\n";
        return {};
    }
    quint16 major = 0, minor = 0, release = 0, build = 0;
    const QString current = rkTools.GetBuildInfoV(program, major, minor, release, build);
    if (current.isEmpty()) {
        err << "vt-update-server: " << program << " non porta la versione del programma\n";
        return {};
    }
    Offer offer;
    QString error;
    if (given.isEmpty()) {
        // As the update checks write a build (1.99.016).
        const QString next =
            QStringLiteral("%1.%2%3.%4").arg(major).arg(minor).arg(release).arg(build + 1, 3, 10, QLatin1Char('0'));
        offer.package = QDir(folder).filePath(platform::installerFileName(next));
        QFile::remove(offer.package);
        if (!testsupport::buildStandInPackage(offer.package, next, &error)) {
            err << "vt-update-server: " << error << "\n";
            return {};
        }
    } else {
        offer.package = QFileInfo(given).absoluteFilePath();
    }
    const QString name = QFileInfo(offer.package).fileName();
    QFile seedFile(QStringLiteral(VT_UPDATE_DEMO_DIR "/demo-signing-seed.hex"));
    const QByteArray seed =
        seedFile.open(QIODevice::ReadOnly) ? QByteArray::fromHex(seedFile.readAll().trimmed()) : QByteArray();
    const testsupport::SigningKeyPair demo = testsupport::signingKeyPair(seed);
    const QByteArray page =
        "<html><body><pre>\nVantorigo_" + current.toLatin1() + " " + name.toLatin1() + "\n</pre></body></html>\n";
    if (!testsupport::signFile(offer.package, demo.secretKey, QDir(folder).filePath(name + ".sig")) ||
        !save(QDir(folder).filePath(QStringLiteral("SoftwareUpd.htm")), page)) {
        err << "vt-update-server: impossibile preparare l'aggiornamento in " << folder << "\n";
        return {};
    }
    offer.name = name;
    return offer;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QString error;
    const std::optional<QStringList> given = platform::toolArguments(argc, argv, &error);
    if (!given) {
        err << "vt-update-server: " << error << "\n";
        return kUsage;
    }
    const QStringList& args = *given;
    if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
        out << uso();
        return 0;
    }
    bool portOk = true;
    const quint16 port = args.size() >= 3 ? args.at(2).toUShort(&portOk) : 8443;
    if (args.size() < 2 || args.size() > 4 || !portOk) {
        err << uso();
        return kUsage;
    }
    const QString folder = args.at(1);
    const Offer offer = prepare(args.at(0), folder, args.value(3), err);
    if (offer.name.isEmpty())
        return kFailed;

    testsupport::LoopbackHttpsServer server(QStringLiteral(VT_UPDATE_DEMO_DIR "/demo-cert.pem"),
                                            QStringLiteral(VT_UPDATE_DEMO_DIR "/demo-key.pem"));
    if (!server.listen(port)) {
        err << "vt-update-server: impossibile ascoltare su 127.0.0.1:" << port << "\n";
        return kFailed;
    }
    server.serveFile(QStringLiteral("/files/SoftwareUpd.htm"),
                     QDir(folder).filePath(QStringLiteral("SoftwareUpd.htm")));
    server.serveFile("/files/" + offer.name, offer.package);
    server.serveFile("/files/" + offer.name + ".sig", QDir(folder).filePath(offer.name + ".sig"));
    out << server.url(QString()) << "\n" << server.url("/files/" + offer.name) << "\n";
    out.flush();
    return app.exec();
}

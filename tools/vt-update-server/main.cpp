// vt-update-server: the update site of the demo, on 127.0.0.1 over HTTPS with the demo
// certificate. It offers the given program the package of the next build, signed with the demo
// key; the program trusts both only through the safe-mode overrides (scripts/update-demo).
// Building the whole program again for one build more would take minutes, so the package is a
// stand-in: the name and control data of the next build's package, with no program inside.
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
#include <QTextStream>

namespace {

constexpr int kFailed = 1;
constexpr int kUsage = 2;

QString uso() {
    return QStringLiteral("Uso: vt-update-server PROGRAMMA CARTELLA [PORTA]\n"
                          "Offre a PROGRAMMA, da https://127.0.0.1:PORTA (8443 se non indicata), un aggiornamento\n"
                          "della build successiva firmato con la chiave dimostrativa (un pacchetto Debian\n"
                          "dimostrativo, senza il programma); i file servono da CARTELLA.\n");
}

bool save(const QString& file, const QByteArray& bytes) {
    return platform::saveFile(file, bytes);
}

// Writes the package of the next build, its signature and the page naming it for the program's
// build; the package's name, or empty on failure.
QString prepare(const QString& program, const QString& folder, QTextStream& err) {
    quint16 major = 0, minor = 0, release = 0, build = 0;
    const QString current = rkTools.GetBuildInfoV(program, major, minor, release, build);
    if (current.isEmpty()) {
        err << "vt-update-server: " << program << " non porta la versione del programma\n";
        return {};
    }
    // As the update checks write a build (1.99.016).
    const QString next =
        QStringLiteral("%1.%2%3.%4").arg(major).arg(minor).arg(release).arg(build + 1, 3, 10, QLatin1Char('0'));
    const QString name = platform::installerFileName(next);
    const QString package = QDir(folder).filePath(name);
    QFile::remove(package);
    QFile seedFile(QStringLiteral(VT_UPDATE_DEMO_DIR "/demo-signing-seed.hex"));
    const QByteArray seed =
        seedFile.open(QIODevice::ReadOnly) ? QByteArray::fromHex(seedFile.readAll().trimmed()) : QByteArray();
    const testsupport::SigningKeyPair demo = testsupport::signingKeyPair(seed);
    const QByteArray page =
        "<html><body><pre>\nVantorigo_" + current.toLatin1() + " " + name.toLatin1() + "\n</pre></body></html>\n";
    QString error;
    if (!testsupport::buildStandInPackage(package, next, &error)) {
        err << "vt-update-server: " << error << "\n";
        return {};
    }
    if (!testsupport::signFile(package, demo.secretKey, package + ".sig") ||
        !save(QDir(folder).filePath(QStringLiteral("SoftwareUpd.htm")), page)) {
        err << "vt-update-server: impossibile preparare l'aggiornamento in " << folder << "\n";
        return {};
    }
    return name;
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
    const quint16 port = args.size() == 3 ? args.at(2).toUShort(&portOk) : 8443;
    if (args.size() < 2 || args.size() > 3 || !portOk) {
        err << uso();
        return kUsage;
    }
    const QString folder = args.at(1);
    const QString name = prepare(args.at(0), folder, err);
    if (name.isEmpty())
        return kFailed;

    testsupport::LoopbackHttpsServer server(QStringLiteral(VT_UPDATE_DEMO_DIR "/demo-cert.pem"),
                                            QStringLiteral(VT_UPDATE_DEMO_DIR "/demo-key.pem"));
    if (!server.listen(port)) {
        err << "vt-update-server: impossibile ascoltare su 127.0.0.1:" << port << "\n";
        return kFailed;
    }
    server.serveFile(QStringLiteral("/files/SoftwareUpd.htm"),
                     QDir(folder).filePath(QStringLiteral("SoftwareUpd.htm")));
    server.serveFile("/files/" + name, QDir(folder).filePath(name));
    server.serveFile("/files/" + name + ".sig", QDir(folder).filePath(name + ".sig"));
    out << server.url(QString()) << "\n" << server.url("/files/" + name) << "\n";
    out.flush();
    return app.exec();
}

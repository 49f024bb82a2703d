// vt-update-server: the update site of the demo, on 127.0.0.1 over HTTPS with the demo
// certificate. It offers the given program an installer one build newer, signed with the demo
// key; the program trusts both only through the safe-mode overrides (scripts/update-demo).
#include "platform/SaveFile.h"
#include "platform/ToolArguments.h"
#include "support/net/DetachedSigning.h"
#include "support/net/LoopbackHttpsServer.h"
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
                          "della build successiva firmato con la chiave dimostrativa; i file servono da CARTELLA.\n");
}

bool save(const QString& file, const QByteArray& bytes) {
    return platform::saveFile(file, bytes);
}

// The build string of a program file as the program compares it ("1.00.016").
QString buildOf(const QString& file) {
    quint16 v1 = 0, v2 = 0, v3 = 0, v4 = 0;
    return rkTools.GetBuildInfoV(file, v1, v2, v3, v4);
}

// Writes the installer (a script that carries the next build's marker), its signature and the
// page naming it for the program's build; the installer's name, or empty on failure.
QString prepare(const QString& program, const QString& folder, QTextStream& err) {
    quint16 major = 0, minor = 0, release = 0, build = 0;
    const QString current = rkTools.GetBuildInfoV(program, major, minor, release, build);
    if (current.isEmpty()) {
        err << "vt-update-server: " << program << " non porta la versione del programma\n";
        return {};
    }
    const QByteArray marker = QStringLiteral("VANTORIGO-FILEVERSION:%1.%2.%3.%4")
                                  .arg(major)
                                  .arg(minor)
                                  .arg(release)
                                  .arg(build + 1)
                                  .toLatin1();
    const QString staged = QDir(folder).filePath(QStringLiteral("installer.tmp"));
    if (!save(staged, "#!/bin/sh\necho 'Aggiornamento dimostrativo di Vantorigo'\n# " + marker + '\0' + "\n")) {
        err << "vt-update-server: impossibile scrivere in " << folder << "\n";
        return {};
    }
    const QString name = QStringLiteral("UPDM_%1.exe").arg(buildOf(staged));
    const QString installer = QDir(folder).filePath(name);
    QFile::remove(installer);
    QFile seedFile(QStringLiteral(VT_UPDATE_DEMO_DIR "/demo-signing-seed.hex"));
    const QByteArray seed =
        seedFile.open(QIODevice::ReadOnly) ? QByteArray::fromHex(seedFile.readAll().trimmed()) : QByteArray();
    const testsupport::SigningKeyPair demo = testsupport::signingKeyPair(seed);
    const QByteArray page =
        "<html><body><pre>\nVantorigo_" + current.toLatin1() + " " + name.toLatin1() + "\n</pre></body></html>\n";
    if (!QFile::rename(staged, installer) || !testsupport::signFile(installer, demo.secretKey, installer + ".sig") ||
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

// vantorigo-update PACKAGE: installs an update of Vantorigo as root, started by the program
// through pkexec and its own polkit action. The package is copied into root's folder, verified
// there with the key the package installed (signature, name "vantorigo", a version newer than
// the installed one) and only then installed by apt, which waits for a busy package manager.

#include "updater/UpdateInstallation.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTextStream>

#include <unistd.h>

namespace {

const QString kWorkFolder = QStringLiteral("/var/lib/vantorigo/updates");

QString installedVersion() {
    QProcess query;
    query.start(QStringLiteral("/usr/bin/dpkg-query"),
                {QStringLiteral("-W"), QStringLiteral("-f=${Version}"), QStringLiteral("vantorigo")});
    if (!query.waitForFinished(60000) || query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0)
        return {};
    return QString::fromUtf8(query.readAllStandardOutput()).trimmed();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        err << "Uso: vantorigo-update PACCHETTO\n";
        return 2;
    }
    if (geteuid() != 0) {
        err << "vantorigo-update: l'aggiornamento si installa come amministratore (pkexec)\n";
        return 1;
    }
    QString error;
    const std::optional<QByteArray> key = readTrustedKey(QStringLiteral(VT_UPDATE_KEY_FILE), 0, error);
    if (!key) {
        err << "vantorigo-update: " << error << '\n';
        return 1;
    }
    const int status = installOfferedUpdate({kWorkFolder, *key, installedVersion()}, args.at(1), error);
    if (!error.isEmpty())
        err << "vantorigo-update: " << error << '\n';
    return status;
}

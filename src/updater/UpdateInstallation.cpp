/*
 * Runs an offered update from check to cleanup. installOfferedUpdate() lets an UpdateVerifier make
 * and check a copy, hands that copy to the install command through run(), and then discards it.
 * The command's status is held until the cleanup is done and becomes the result.
 */
#include "updater/UpdateInstallation.h"

#include <QProcess>
#include <QProcessEnvironment>

namespace {

int run(const QStringList& command) {
    if (command.isEmpty())
        return 1;
    QProcess process;
    // Root's command gets a known environment, not the one of whoever started the helper.
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("PATH"), QStringLiteral("/usr/sbin:/usr/bin:/sbin:/bin"));
    environment.insert(QStringLiteral("DEBIAN_FRONTEND"), QStringLiteral("noninteractive"));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(command.first(), command.mid(1));
    // The wait has no time limit, as an install may take minutes; a program that cannot be started
    // gives 1 at once.
    if (!process.waitForStarted() || !process.waitForFinished(-1))
        return 1;
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : 1;
}

} // namespace

int installOfferedUpdate(const UpdateInstallation& installation, const QString& offered, QString& error) {
    const UpdateVerifier verifier(installation.workFolder, installation.publicKey, installation.installedVersion);
    const QString copy = verifier.verify(offered, error);
    if (copy.isEmpty())
        return 1;
    const int status = run(installation.installCommand(copy));
    verifier.discard(copy);
    return status;
}

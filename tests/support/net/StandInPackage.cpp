/*
 * Builds a minimal Debian package by writing a control file into a temporary folder and running
 * dpkg-deb over it. standInPackage() calls buildStandInPackage() on a temporary file of its own
 * and returns the bytes; both remove their folders on return.
 */
#include "support/net/StandInPackage.h"

#include "platform/InstallerPackage.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace testsupport {

bool buildStandInPackage(const QString& file, const QString& version, QString* error, const QString& name) {
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    QTemporaryDir staging;
    // In the control format, further description lines must start with a space and the file must
    // end with a line break.
    const QByteArray control = "Package: " + name.toLatin1() + "\nVersion: " + version.toLatin1() +
                               "\nArchitecture: " + platform::packageArchitecture().toLatin1() +
                               "\nMaintainer: Vantorigo <supporto@vantorigo.it>\n"
                               "Description: Vantorigo, aggiornamento dimostrativo\n"
                               " Sta al posto del pacchetto di una build nel sito di prova: non\n"
                               " contiene il programma e non va installato.\n";
    QFile controlFile(staging.filePath(QStringLiteral("DEBIAN/control")));
    // The order counts: the folder must exist before the file in it can be opened. The flush
    // brings a full disk to light here rather than as a broken package.
    if (!staging.isValid() || !QDir().mkpath(staging.filePath(QStringLiteral("DEBIAN"))) ||
        !controlFile.open(QIODevice::WriteOnly) || controlFile.write(control) != control.size() || !controlFile.flush())
        return fail(QStringLiteral("impossibile preparare il pacchetto dimostrativo"));
    controlFile.close();
    QProcess dpkgDeb;
    dpkgDeb.setProcessChannelMode(QProcess::MergedChannels);
    dpkgDeb.start(QStringLiteral("dpkg-deb"),
                  {QStringLiteral("--root-owner-group"), QStringLiteral("--build"), staging.path(), file});
    // The wait also fails when dpkg-deb cannot be started or takes more than 60 seconds. Its error
    // output is merged into the normal one, so the reason carries both.
    if (!dpkgDeb.waitForFinished(60000) || dpkgDeb.exitStatus() != QProcess::NormalExit || dpkgDeb.exitCode() != 0)
        return fail(QStringLiteral("dpkg-deb non ha creato ") + file + QStringLiteral(": ") + dpkgDeb.errorString() +
                    QLatin1Char(' ') + QString::fromLocal8Bit(dpkgDeb.readAll()));
    return true;
}

QByteArray standInPackage(const QString& version, const QString& name) {
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("pacchetto.deb"));
    QFile package(file);
    // The build must come before the open, since the file does not exist until dpkg-deb has
    // written it.
    if (!folder.isValid() || !buildStandInPackage(file, version, nullptr, name) || !package.open(QIODevice::ReadOnly))
        return {};
    return package.readAll();
}

} // namespace testsupport

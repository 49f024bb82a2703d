/*
 * Turns an offered package into a checked copy, or into a reason for refusing it. verify() copies
 * first and then reads only the copy, so a change to the offered file after copying has no effect
 * on what is installed. Reading the trusted key and building the apt command are separate
 * functions that share no state with the class.
 */
#include "updater/UpdateVerifier.h"

#include "platform/InstallerCopies.h"
#include "platform/InstallerPackage.h"
#include "platform/RegularFile.h"
#include "signature/SignatureCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sys/stat.h>

UpdateVerifier::UpdateVerifier(QString workFolder, QByteArray publicKey, QString installedVersion)
    : m_workFolder(std::move(workFolder)), m_publicKey(std::move(publicKey)),
      m_installedVersion(std::move(installedVersion)) {}

QString UpdateVerifier::verify(const QString& offered, QString& error) const {
    QString reason;
    const QString copy = platform::copyInstallerInto(m_workFolder, offered, kLargestPackage, &reason);
    if (copy.isEmpty()) {
        error = QStringLiteral("Aggiornamento non copiato: ") + reason;
        return {};
    }
    QString name;
    QString version;
    // The chain stops at the first test that fails: the signature comes before the package's
    // fields, so these are read only from a file already verified. The accepted copy returns from
    // inside the chain; a refused one falls through to discard().
    if (!signature::verifyDetachedSignature(copy, copy + QStringLiteral(".sig"), m_publicKey, reason)) {
        error = QStringLiteral("Aggiornamento rifiutato, firma non valida: ") + reason;
    } else if (!platform::readPackageFields(copy, name, version, &reason)) {
        error = QStringLiteral("Aggiornamento rifiutato: ") + reason;
    } else if (name != QLatin1String("vantorigo")) {
        error = QStringLiteral("Aggiornamento rifiutato: il pacchetto è \"%1\", non vantorigo").arg(name);
    } else if (!platform::isNewerPackageVersion(version, m_installedVersion)) {
        error = QStringLiteral("Aggiornamento rifiutato: la versione %1 non è più recente di quella installata %2")
                    .arg(version, m_installedVersion);
    } else {
        return copy;
    }
    discard(copy);
    return {};
}

void UpdateVerifier::discard(const QString& copy) const {
    // The folder must lie directly in the work folder: for work/a/p.deb it is work/a, whose parent
    // is work. A deeper or foreign path, or a symbolic link, is left alone.
    const QFileInfo folder(QFileInfo(copy).absolutePath());
    if (folder.absolutePath() == QFileInfo(m_workFolder).absoluteFilePath() && !folder.isSymLink())
        QDir(folder.absoluteFilePath()).removeRecursively();
}

std::optional<QByteArray> readTrustedKey(const QString& fileName, uid_t owner, QString& error) {
    // The key decides what root installs: a file someone else could have written is no key.
    struct stat st {};
    // lstat() does not follow a symbolic link, so a link fails the regular file test whatever it
    // points to.
    if (lstat(QFile::encodeName(fileName).constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != owner ||
        (st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        error = QStringLiteral("Chiave di verifica non attendibile: ") + fileName;
        return std::nullopt;
    }
    QString reason;
    const std::optional<QByteArray> text = platform::readRegularFile(fileName, 256, &reason);
    static const QRegularExpression hex(QStringLiteral(R"(\A[0-9A-Fa-f]{64}\z)"));
    const QString digits = text ? QString::fromLatin1(*text).trimmed() : QString();
    // A file that could not be read leaves `digits` empty and fails here too, with the reader's
    // reason added. Trimming lets the digits end in a newline.
    if (!hex.match(digits).hasMatch()) {
        error = QStringLiteral("Chiave di verifica non leggibile: ") + fileName +
                (reason.isEmpty() ? QString() : QStringLiteral(" (") + reason + QLatin1Char(')'));
        return std::nullopt;
    }
    return QByteArray::fromHex(digits.toLatin1());
}

QStringList aptInstallCommand(const QString& copy) {
    return {QStringLiteral("/usr/bin/apt-get"),
            QStringLiteral("install"),
            QStringLiteral("-y"),
            QStringLiteral("-o"),
            QStringLiteral("DPkg::Lock::Timeout=600"),
            QStringLiteral("-o"),
            QStringLiteral("Dpkg::Options::=--force-confdef"),
            QStringLiteral("-o"),
            QStringLiteral("Dpkg::Options::=--force-confold"),
            copy};
}

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <sys/types.h>

// Root's check of an update a user's program hands over. The package offered lies where its user
// (and maybe others) can write, so nothing is decided on it: it is copied with its signature
// (package + ".sig") into a new folder below `workFolder`, which only root can enter, and the copy
// must carry the maker's signature, be the package "vantorigo" and be newer than the installed
// version. Only then is the copy what apt installs.
class UpdateVerifier {
public:
    UpdateVerifier(QString workFolder, QByteArray publicKey, QString installedVersion);

    // The verified copy, or empty with the reason in Italian (and nothing left behind).
    QString verify(const QString& offered, QString& error) const;

    // Removes the folder of a copy verify() made, and nothing else.
    void discard(const QString& copy) const;

    // The largest package accepted.
    static constexpr qint64 kLargestPackage = 1024LL * 1024 * 1024;

private:
    QString m_workFolder;
    QByteArray m_publicKey;
    QString m_installedVersion;
};

// The maker's public key as the package installed it: 64 hex digits in a file owned by `owner`
// (root) that no one else may change. Empty with the reason otherwise.
std::optional<QByteArray> readTrustedKey(const QString& fileName, uid_t owner, QString& error);

// What installs the verified copy: apt, answering nothing on a terminal, keeping the station's
// edited defaults file, and waiting up to ten minutes for another package manager to finish.
QStringList aptInstallCommand(const QString& copy);

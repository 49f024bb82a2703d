#pragma once

#include "updater/UpdateVerifier.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// Root's handling of an offered update once the maker's key is trusted: the package is copied and
// verified below `workFolder` (UpdateVerifier), the command `installCommand` makes of the copy
// is run on it, and the copy's folder goes whatever the command answered, so that no package is
// left in root's folder after a success or a failure.
struct UpdateInstallation {
    QString workFolder;
    QByteArray publicKey;
    QString installedVersion;
    std::function<QStringList(const QString& copy)> installCommand = aptInstallCommand;
};

// The command's exit status (1 when it could not run or did not end by itself); 1 with the reason
// in `error` when the package is refused and nothing is run.
int installOfferedUpdate(const UpdateInstallation& installation, const QString& offered, QString& error);

#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// An update's installer lies in a folder that others can write to (the school's shared backup
// folder, where any station may put a file). What is started must be what was verified, so the
// installer and its signature are first copied into a folder that only this user can enter, the
// copy is verified, and the copy is started. Each copy gets a folder of its own below the user's
// cache folder, "Vantorigo/updates/copy-XXXXXX" (mode 0700; the folders above it must belong to
// the user and not be links, else nothing is copied).

// Copies `installer` and `installer` + ".sig" into a new private folder: the copy's path, or empty
// with the reason in Italian. Only regular files are read (a FIFO or a device is refused at once),
// and no installer longer than `largest` bytes nor any signature over 4 KB.
QString copyInstallerPrivately(const QString& installer, qint64 largest, QString* error = nullptr);

// The same below `base`, a folder of the running user (the root helper's own folder).
QString copyInstallerInto(const QString& base, const QString& installer, qint64 largest, QString* error = nullptr);

// Removes the folder of a copy made by copyInstallerPrivately, and nothing else.
void removeInstallerCopy(const QString& copy);

// Removes the copies whose folder is at least `minimumAgeSecs` old: an installer started by an
// earlier run has had its time. Returns the folders removed.
QStringList removeStaleInstallerCopies(qint64 minimumAgeSecs);

// The folder that holds the copies' folders.
QString installerCopiesFolder();

} // namespace platform

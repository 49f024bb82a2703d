#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The school's power-off secret: 32 random bytes, made once on the school server and kept as 64
// hexadecimal digits in "Spegnimento.key" beside the students list, where every station of the
// school reads it. Only the program's account may read the file where the file system allows.
// Without it a station does not listen for power-off orders and the server cannot give one.
namespace poweroff {

inline constexpr int SecretBytes = 32;

// The secret's file in the folder of the students list (PathStu).
QString secretFile(const QString& studentsFolder);

// The secret, or empty with the reason in `error` (missing, unreadable, not a secret).
QByteArray readSecret(const QString& studentsFolder, QString* error = nullptr);
// The secret a file's bytes hold; empty when they hold none.
QByteArray secretFromText(const QByteArray& contents);

// For the school server: the secret, made when there is none yet (a damaged one is replaced,
// which only means the stations read the new one). `made` tells whether it was made now.
QByteArray ensureSecret(const QString& studentsFolder, QString* error = nullptr, bool* made = nullptr);

// For the sender: one order keyed with the school's secret (made when missing) and stamped with
// the time given, ready to broadcast on poweroff::Port. Empty, with the reason, when there is no
// secret and none could be made.
QByteArray serverOrder(const QString& studentsFolder, const QDateTime& now, QString* error = nullptr);

// The state file where a station remembers the orders it accepted: in the data folder of the
// user who runs the program ("Vantorigo/Spegnimento.dat"), which each station has of its own and
// the program can always write, unlike an installed program folder.
QString acceptedOrdersFile();

} // namespace poweroff

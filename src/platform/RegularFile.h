#pragma once

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QString>

#include <optional>

namespace platform {

// Readers of stored files open them only through these: a FIFO, a device, a socket or a folder
// (also behind a link) is refused at once, without waiting for a writer that never comes, and
// nothing is read past the reader's limit. The error is an Italian phrase naming the file.

// Opens `path` for reading when it is a regular file.
bool openRegularFile(QFile& file, const QString& path, QString* error = nullptr);

// The same, only when `path` itself is the regular file, not a symbolic link to one (a backup
// packs the files of the data folders, never what a link planted there points to).
bool openRegularFileNotLink(QFile& file, const QString& path, QString* error = nullptr);

// Opens `path` to change it in place (read and write), only when it is an existing regular file
// that is not a symbolic link: nothing is ever written through a link.
bool openRegularFileForUpdate(QFile& file, const QString& path, QString* error = nullptr);

// Opens `path` to add to its end, creating it when missing, only as a regular file that is not a
// symbolic link (a log, a journal).
bool openRegularFileForAppend(QFile& file, const QString& path, QString* error = nullptr);

// The whole content of a regular file of at most `limit` bytes (at most limit + 1 are read).
std::optional<QByteArray> readRegularFile(const QString& path, qint64 limit, QString* error = nullptr);

// What is left of `device`, up to limit + 1 bytes, so that the caller sees when the limit is passed.
// Read in pieces no larger than what the device says is left: a short input never costs a buffer
// the size of the limit.
QByteArray readAtMost(QIODevice& device, qint64 limit);

} // namespace platform

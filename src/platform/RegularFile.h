#pragma once

#include "platform/FileStamp.h"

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

// A regular file opened for reading by its descriptor alone: opening it with its check, and each
// read, is one call to the system, where a QFile adds half a dozen. For readers of thousands of
// files in a row (a school's register of students). Refuses what openRegularFile() refuses, with
// the same phrases.
class RegularFileReader {
public:
    RegularFileReader() = default;
    ~RegularFileReader();
    RegularFileReader(const RegularFileReader&) = delete;
    RegularFileReader& operator=(const RegularFileReader&) = delete;

    bool open(const QString& path, QString* error = nullptr);
    // The last open() failed because no file has that name.
    bool missing() const { return m_missing; }
    // The size and stamp the file had when it was opened: those of the bytes read, even when the
    // name is given to another file meanwhile.
    qint64 size() const { return m_stamp.size; }
    const FileStamp& stamp() const { return m_stamp; }
    // Adds up to `count` bytes to *bytes with one read: fewer only at the file's end. The bytes
    // read, or -1 on a failure, whose code errno still holds.
    qint64 readMore(QByteArray* bytes, qint64 count);
    // The rest of the file when it holds at most `limit` bytes (at most limit + 1 are read).
    std::optional<QByteArray> readAll(qint64 limit, QString* error = nullptr);

private:
    int m_handle = -1;
    bool m_missing = false;
    FileStamp m_stamp;
};

// What is left of `device`, up to limit + 1 bytes, so that the caller sees when the limit is passed.
// Read in pieces no larger than what the device says is left: a short input never costs a buffer
// the size of the limit.
QByteArray readAtMost(QIODevice& device, qint64 limit);

} // namespace platform

#pragma once

#include <QDateTime>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/stat.h>

// Sets both times of a file, as a look into its folder (the access time) or a write (the
// modification time) leaves them, without waiting for the clock.
inline bool setFileTimes(const QString& path, const QDateTime& accessed, const QDateTime& written) {
    const auto spec = [](const QDateTime& t) {
        const qint64 ms = t.toMSecsSinceEpoch();
        return timespec{time_t(ms / 1000), long(ms % 1000) * 1000000};
    };
    const timespec times[2] = {spec(accessed), spec(written)};
    return utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

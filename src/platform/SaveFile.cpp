#include "platform/SaveFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <fcntl.h>
#include <unistd.h>

namespace platform {

bool commitDurably(QSaveFile& file) {
    if (!file.commit())
        return false;
    const QByteArray folder = QFile::encodeName(QFileInfo(file.fileName()).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        // The new file is in place either way; a folder that cannot be synced loses only the
        // guarantee against a power cut in the next moments.
        ::fsync(fd);
        ::close(fd);
    }
    return true;
}

QStringList removeStaleTemporaries(const QString& folder, const QStringList& patterns, int minimumAgeSecs) {
    static const QRegularExpression temporarySuffix(QStringLiteral("\\.[A-Za-z0-9]{6}$"));
    QStringList filters;
    for (const QString& pattern : patterns)
        filters << pattern + QStringLiteral(".??????");
    const QDateTime staleBefore = QDateTime::currentDateTimeUtc().addSecs(-minimumAgeSecs);
    QStringList removed;
    const QDir dir(folder);
    for (const QFileInfo& entry : dir.entryInfoList(filters, QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        if (!temporarySuffix.match(entry.fileName()).hasMatch() || entry.lastModified().toUTC() > staleBefore)
            continue;
        if (QFile::remove(entry.absoluteFilePath()))
            removed << entry.fileName();
    }
    return removed;
}

} // namespace platform

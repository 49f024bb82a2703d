/*
 * Keeps undelivered work on the local disk, one JSON file per student archive, and finds it again
 * from the archive's path alone through fileFor. Nothing is cached: each call looks at the folder
 * afresh. Both ways of reading go through readFile, which renames what it cannot parse so that
 * later scans for .json pass it by. Writing saves just the work it is given, so a caller that
 * wants to keep what already waits must read and merge it first.
 */
#include "engine/PendingWorkStore.h"

#include "platform/RegularFile.h"
#include "platform/SaveFile.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QString kSuffix = QStringLiteral(".json");
const QString kSetAside = QStringLiteral(".illeggibile");
// A student answering for days at a station cut off gives a few megabytes at most.
constexpr qint64 kMaxFileSize = 64LL * 1024 * 1024;

} // namespace

PendingWorkStore::PendingWorkStore(QString folder) : m_folder(std::move(folder)) {}

QString PendingWorkStore::defaultFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Vantorigo/InAttesa");
}

QString PendingWorkStore::fileFor(const QString& archive) const {
    // Only the folder is hashed; the file name stays readable. An archive "A12.cds" gives
    // "A12.cds-", eight hex digits and ".json". The path is made absolute but links are not
    // resolved, so another spelling of the same folder gives another file.
    const QFileInfo file(archive);
    const QByteArray mark =
        QCryptographicHash::hash(file.absolutePath().toUtf8(), QCryptographicHash::Sha1).toHex().left(8);
    return m_folder + QLatin1Char('/') + file.fileName() + QLatin1Char('-') + QString::fromLatin1(mark) + kSuffix;
}

std::optional<PendingWork> PendingWorkStore::readFile(const QString& file, QString* error) const {
    QString reason;
    std::optional<QByteArray> bytes = platform::readRegularFile(file, kMaxFileSize, &reason);
    std::optional<PendingWork> work;
    if (bytes && bytes->size() > kMaxFileSize)
        reason = QStringLiteral("troppo grande");
    else if (bytes)
        work = PendingWork::fromJson(*bytes, &reason);
    if (work)
        return work;
    // The time goes after the suffix, so the new name no longer ends in .json. QFile::rename does
    // not overwrite: if the name is taken, the file stays where it is and the message leaves out
    // the new name.
    const QString aside =
        file + kSetAside + QLatin1Char('-') + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss"));
    const bool setAside = QFileInfo(file).isFile() && QFile::rename(file, aside);
    *error = QStringLiteral("risposte in attesa non leggibili nel file \"%1\" (%2)%3")
                 .arg(file, reason, setAside ? QStringLiteral(", conservato come \"%1\"").arg(aside) : QString());
    return std::nullopt;
}

// When the file is readable but belongs to another archive, the result is empty, *error is left
// untouched and the file stays in place.
PendingWork PendingWorkStore::read(const QString& archive, QString* error) const {
    const QString file = fileFor(archive);
    if (!QFileInfo::exists(file))
        return {};
    std::optional<PendingWork> work = readFile(file, error);
    // Work kept for another archive under this name cannot be this one's.
    if (work && QFileInfo(work->archive).absoluteFilePath() == QFileInfo(archive).absoluteFilePath())
        return *work;
    return {};
}

QList<PendingWorkStore::Waiting> PendingWorkStore::all(QStringList* errors) const {
    QList<Waiting> waiting;
    // QDir::Time puts the newest first and Reversed turns that round. The order follows the last
    // write, so a file saved again moves to the end. A folder that does not exist gives an empty
    // list.
    const QFileInfoList files = QDir(m_folder).entryInfoList({QLatin1Char('*') + kSuffix}, QDir::Files | QDir::Hidden,
                                                             QDir::Time | QDir::Reversed);
    for (const QFileInfo& file : files) {
        QString error;
        if (std::optional<PendingWork> work = readFile(file.absoluteFilePath(), &error))
            waiting.append({file.absoluteFilePath(), std::move(*work)});
        else
            errors->append(error);
    }
    return waiting;
}

bool PendingWorkStore::anyWaiting() const {
    // Looks at names only, so the answer can be true for a file that reading would set aside.
    return !QDir(m_folder).entryList({QLatin1Char('*') + kSuffix}, QDir::Files | QDir::Hidden).isEmpty();
}

bool PendingWorkStore::waiting(const QString& archive) const {
    return QFileInfo::exists(fileFor(archive));
}

bool PendingWorkStore::write(const PendingWork& work, QString* error) const {
    // mkpath also succeeds when the folder is already there.
    if (!QDir().mkpath(m_folder)) {
        *error = QStringLiteral("impossibile creare la cartella \"%1\"").arg(m_folder);
        return false;
    }
    return platform::saveFile(fileFor(work.archive), work.toJson(), error);
}

bool PendingWorkStore::remove(const QString& archive, QString* error) const {
    const QString file = fileFor(archive);
    QFile handle(file);
    // A file already gone counts as removed, so repeating the call does no harm.
    if (!handle.exists() || handle.remove())
        return true;
    *error = QStringLiteral("impossibile eliminare \"%1\": %2").arg(file, handle.errorString());
    return false;
}

QStringList PendingWorkStore::sweepTemporaries() const {
    return platform::removeStaleTemporaries(m_folder, {QLatin1Char('*') + kSuffix});
}

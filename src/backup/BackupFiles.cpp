#include "backup/BackupFiles.h"

#include "platform/PathMap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <optional>
#include <sys/stat.h>

namespace {

const QStringList kListFiles = {QStringLiteral("Allievi.rec"), QStringLiteral("Allievi0.Rec"),
                                QStringLiteral("Allievi1.Rec")};
// Question archive with its history, stick archive with its history.
const QStringList kArchiveKinds = {QStringLiteral("NQA"), QStringLiteral("STS"), QStringLiteral("VTK"),
                                   QStringLiteral("STK")};

const QRegularExpression& archiveName() {
    static const QRegularExpression re(QStringLiteral("^(NQA|STS|VTK|STK)([0-9]{4})\\.RKD$"));
    return re;
}

bool isAscii(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

QString archiveFileName(const QString& kind, int code) {
    return kind + QStringLiteral("%1.RKD").arg(code, 4, 10, QLatin1Char('0'));
}

// The power-off secret kept beside the students list (shell/PowerOffSecret): never in a backup.
const QString kPowerOffSecret = QStringLiteral("Spegnimento.key");

struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const Identity&) const = default;
};

// The files a name may stand for when it is the secret: itself, and what a link there points to.
QList<Identity> secretIdentities(const QString& studentsFolder) {
    const QByteArray name = QFile::encodeName(platform::PathMap::resolveFile(studentsFolder, kPowerOffSecret));
    QList<Identity> identities;
    struct stat info {};
    if (::lstat(name.constData(), &info) == 0)
        identities.append({info.st_dev, info.st_ino});
    if (::stat(name.constData(), &info) == 0)
        identities.append({info.st_dev, info.st_ino});
    return identities;
}

// Why `path` is not packed, empty when it is a regular file of one name and not the secret;
// `source` receives its identity.
QString refusalToPack(const QString& path, const QList<Identity>& secret, VtbSource& source) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return QStringLiteral("non leggibile");
    if (S_ISLNK(info.st_mode))
        return QStringLiteral("è un collegamento simbolico");
    if (!S_ISREG(info.st_mode))
        return QStringLiteral("non è un file ordinario");
    if (secret.contains(Identity{info.st_dev, info.st_ino}))
        return QStringLiteral("è la chiave di spegnimento della scuola");
    if (info.st_nlink != 1)
        return QStringLiteral("ha altri nomi sul disco (collegamento fisico)");
    source.device = quint64(info.st_dev);
    source.inode = quint64(info.st_ino);
    return {};
}

// Whether there is an entry under `path` at all, a link included.
bool entryExists(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

} // namespace

BackupFileList listBackupFiles(const QString& studentsFolder, const QString& archivesFolder) {
    BackupFileList list;
    const QList<Identity> secret = secretIdentities(studentsFolder);
    // A name that is no file to pack is named and left out; the backup goes on without it.
    const auto packable = [&](const QString& path, VtbSource& source) {
        const QString refusal = refusalToPack(path, secret, source);
        if (!refusal.isEmpty())
            list.skipped.append(QStringLiteral("%1 (%2)").arg(path, refusal));
        return refusal.isEmpty();
    };
    for (const QString& name : kListFiles) {
        VtbSource source{platform::PathMap::resolveFile(studentsFolder, name), name};
        if (!entryExists(source.path)) {
            if (name != kListFiles.first())
                list.missingCopies.append(source.path);
        } else if (packable(source.path, source)) {
            list.files.append(source);
        }
    }
    list.hasStudentsList = !list.files.isEmpty() && list.files.first().name == kListFiles.first();

    // One listing of the folder instead of four probes per possible code; names ignore case.
    QMap<int, QMap<QString, VtbSource>> byCode; // code -> kind -> file
    QMap<int, QStringList> leftOut;             // code -> kinds skipped
    const QDir folder(archivesFolder);
    for (const QString& name :
         folder.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)) {
        if (!isAscii(name))
            continue;
        const QRegularExpressionMatch m = archiveName().match(name.toUpper());
        const int code = m.hasMatch() ? m.captured(2).toInt() : 0;
        if (code <= 0)
            continue;
        VtbSource source{folder.filePath(name), archiveFileName(m.captured(1), code)};
        if (packable(source.path, source))
            byCode[code].insert(m.captured(1), source);
        else
            leftOut[code].append(m.captured(1));
    }
    const QString base = platform::PathMap::withTrailingSlash(archivesFolder);
    for (auto it = byCode.cbegin(); it != byCode.cend(); ++it) {
        for (int pair = 0; pair < 2; ++pair) {
            const QString& archive = kArchiveKinds[2 * pair];
            const QString& history = kArchiveKinds[2 * pair + 1];
            if (!it->contains(archive))
                continue;
            ++list.students;
            list.files.append(it->value(archive));
            if (it->contains(history))
                list.files.append(it->value(history));
            else if (!leftOut.value(it.key()).contains(history))
                list.missing.append(base + archiveFileName(history, it.key()));
        }
    }
    return list;
}

BackupFolder restoreFolderOf(const QString& storedName, QString* canonical) {
    // Case-insensitive matching of other scripts could turn a look-alike letter into an ASCII one.
    if (!isAscii(storedName))
        return BackupFolder::None;
    const QString upper = storedName.toUpper();
    for (const QString& name : kListFiles)
        if (upper == name.toUpper()) {
            if (canonical)
                *canonical = name;
            return BackupFolder::Students;
        }
    if (archiveName().match(upper).hasMatch()) {
        if (canonical)
            *canonical = upper;
        return BackupFolder::Archives;
    }
    return BackupFolder::None;
}

int studentCount(const QStringList& storedNames) {
    QSet<int> codes;
    for (const QString& name : storedNames) {
        const QRegularExpressionMatch m = archiveName().match(name.toUpper());
        if (m.hasMatch() && (m.captured(1) == kArchiveKinds[0] || m.captured(1) == kArchiveKinds[2]))
            codes.insert(m.captured(2).toInt());
    }
    return int(codes.size());
}

BackupSummary summarizeBackup(const QString& fileName, const QList<VtbEntry>& entries) {
    QStringList names;
    for (const VtbEntry& e : entries)
        names << e.name;
    return {QFileInfo(fileName).lastModified(), studentCount(names)};
}

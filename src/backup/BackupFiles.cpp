#include "backup/BackupFiles.h"

#include "platform/PathMap.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>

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

} // namespace

BackupFileList listBackupFiles(const QString& studentsFolder, const QString& archivesFolder) {
    BackupFileList list;
    for (const QString& name : kListFiles) {
        const QString path = platform::PathMap::resolveFile(studentsFolder, name);
        if (QFileInfo(path).isFile())
            list.files.append({path, name});
        else if (name != kListFiles.first())
            list.missingCopies.append(path);
    }
    list.hasStudentsList = !list.files.isEmpty() && list.files.first().name == kListFiles.first();

    // One listing of the folder instead of four probes per possible code; names ignore case.
    QMap<int, QMap<QString, QString>> byCode; // code -> kind -> path
    const QDir folder(archivesFolder);
    for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
        if (!isAscii(name))
            continue;
        const QRegularExpressionMatch m = archiveName().match(name.toUpper());
        const int code = m.hasMatch() ? m.captured(2).toInt() : 0;
        if (code > 0)
            byCode[code].insert(m.captured(1), folder.filePath(name));
    }
    const QString base = platform::PathMap::withTrailingSlash(archivesFolder);
    for (auto it = byCode.cbegin(); it != byCode.cend(); ++it) {
        for (int pair = 0; pair < 2; ++pair) {
            const QString& archive = kArchiveKinds[2 * pair];
            const QString& history = kArchiveKinds[2 * pair + 1];
            if (!it->contains(archive))
                continue;
            ++list.students;
            list.files.append({it->value(archive), archiveFileName(archive, it.key())});
            if (it->contains(history))
                list.files.append({it->value(history), archiveFileName(history, it.key())});
            else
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

#include "backup/RestoreJournal.h"

#include "platform/DiskSync.h"
#include "platform/NetworkFolder.h"
#include "platform/PathMap.h"
#include "platform/RegularFile.h"
#include "platform/SaveFile.h"
#include "platform/SystemErrorText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kJournal = QStringLiteral("Ripristino.vt-journal");
const QString kStaged = QStringLiteral(".vtbrst");
const QString kAside = QStringLiteral(".vtbold");
const QByteArray kHeader = "vantorigo restore 1";
const QByteArray kForward = "forward";
const QByteArray kBack = "back";
// Three list files and four files for each of 999 students, with room to spare.
constexpr qint64 kLargestJournal = 1024 * 1024;

QByteArray nativeName(const QString& name) {
    return QFile::encodeName(name);
}

std::optional<struct stat> entryAt(const QString& name) {
    struct stat info {};
    if (::lstat(nativeName(name).constData(), &info) != 0)
        return std::nullopt;
    return info;
}

bool moveTo(const QString& from, const QString& to, QString* error) {
    // A plain rename never follows a link under either name.
    if (::rename(nativeName(from).constData(), nativeName(to).constData()) == 0)
        return true;
    *error = QStringLiteral("impossibile rinominare \"%1\" in \"%2\": %3")
                 .arg(from, to, platform::systemErrorText(errno, to));
    return false;
}

bool removeEntry(const QString& name, QString* error) {
    if (::unlink(nativeName(name).constData()) == 0 || errno == ENOENT)
        return true;
    *error = QStringLiteral("impossibile eliminare \"%1\": %2").arg(name, platform::systemErrorText(errno, name));
    return false;
}

QString folderWithSlash(const QString& folder) {
    return platform::PathMap::withTrailingSlash(folder);
}

} // namespace

RestoreJournal::Way RestoreJournal::decide(bool goingBack, const QList<Found>& files) {
    if (goingBack)
        return Way::Back;
    bool forward = true;
    bool back = true;
    for (const Found& f : files) {
        // A new file is staged whole, or already in place with nothing staged left.
        const bool newThere = f.staged == Found::Staged::Whole || (f.staged == Found::Staged::Absent && f.targetIsNew);
        forward = forward && newThere;
        // The old file is moved aside, or still under its name with its new one not yet in place.
        const bool oldThere = !f.existed || f.aside || (f.target && f.staged != Found::Staged::Absent);
        back = back && oldThere;
    }
    return forward ? Way::Forward : back ? Way::Back : Way::Stuck;
}

QString RestoreJournal::fileName(const QString& studentsFolder) {
    return folderWithSlash(studentsFolder) + kJournal;
}

QString RestoreJournal::stagedSuffix() {
    return kStaged;
}

QString RestoreJournal::stagedName(const QString& target) {
    return target + kStaged;
}

QString RestoreJournal::asideName(const QString& target) {
    return target + kAside;
}

QStringList RestoreJournal::leftoverSuffixes() {
    return {kStaged, kAside};
}

RestoreJournal::RestoreJournal(QString studentsFolder, QString archivesFolder)
    : m_students(std::move(studentsFolder)), m_archives(std::move(archivesFolder)) {}

QString RestoreJournal::pathOf(const File& file) const {
    return folderWithSlash(file.folder == BackupFolder::Students ? m_students : m_archives) + file.name;
}

QStringList RestoreJournal::folders() const {
    QStringList both = {m_archives, m_students};
    both.removeDuplicates();
    return both;
}

bool RestoreJournal::fail(const QString& error) {
    m_error = error;
    return false;
}

bool RestoreJournal::save(bool goingBack) {
    QByteArray bytes = kHeader + '\n' + (goingBack ? kBack : kForward) + '\n';
    for (const File& f : std::as_const(m_files))
        bytes += QByteArray(f.folder == BackupFolder::Students ? "S " : "A ") + (f.existed ? "1 " : "0 ") +
                 QByteArray::number(f.size) + ' ' + f.name.toLatin1() + '\n';
    QString error;
    if (!platform::saveFile(fileName(m_students), bytes, &error))
        return fail(error);
    m_goingBack = goingBack;
    return true;
}

bool RestoreJournal::record(const QList<File>& files) {
    m_files = files;
    return save(false);
}

bool RestoreJournal::load() {
    const QString journal = fileName(m_students);
    QString error;
    const std::optional<QByteArray> bytes = platform::readRegularFile(journal, kLargestJournal, &error);
    if (!bytes)
        return fail(error);
    QList<QByteArray> lines = bytes->split('\n');
    if (lines.size() < 2 || lines[0] != kHeader || (lines[1] != kForward && lines[1] != kBack))
        return fail(QStringLiteral("\"%1\": intestazione non riconosciuta").arg(journal));
    m_goingBack = lines[1] == kBack;
    m_files.clear();
    for (const QByteArray& line : lines.mid(2)) {
        if (line.isEmpty())
            continue;
        const QList<QByteArray> fields = line.split(' ');
        File f;
        bool sized = false;
        if (fields.size() == 4) {
            f.folder = fields[0] == "S"   ? BackupFolder::Students
                       : fields[0] == "A" ? BackupFolder::Archives
                                          : BackupFolder::None;
            f.existed = fields[1] == "1";
            f.size = fields[2].toULongLong(&sized);
            f.name = QString::fromLatin1(fields[3]);
        }
        // Only the names a backup holds, in their own folder: a journal never moves anything else.
        if (!sized || (fields[1] != "0" && fields[1] != "1") || f.folder == BackupFolder::None ||
            restoreFolderOf(f.name) != f.folder)
            return fail(
                QStringLiteral("\"%1\": voce non valida: %2").arg(journal, QString::fromLatin1(line.left(200))));
        m_files.append(f);
    }
    return true;
}

RestoreJournal::Found RestoreJournal::look(const File& file) const {
    const QString target = pathOf(file);
    Found found;
    found.existed = file.existed;
    if (const auto t = entryAt(target)) {
        found.target = true;
        found.targetIsNew = S_ISREG(t->st_mode) && quint64(t->st_size) == file.size;
    }
    if (const auto s = entryAt(stagedName(target)))
        found.staged =
            S_ISREG(s->st_mode) && quint64(s->st_size) == file.size ? Found::Staged::Whole : Found::Staged::Wrong;
    found.aside = entryAt(asideName(target)).has_value();
    return found;
}

RestoreJournal::Way RestoreJournal::way() const {
    QList<Found> found;
    for (const File& f : m_files)
        found.append(look(f));
    return decide(m_goingBack, found);
}

bool RestoreJournal::finish() {
    for (const File& f : std::as_const(m_files))
        if (!removeEntry(asideName(pathOf(f)), &m_error))
            return false;
    if (!removeEntry(fileName(m_students), &m_error))
        return false;
    platform::syncFolderEntries(folders());
    return true;
}

bool RestoreJournal::forward() {
    // In the journal's order: the students list, last, names the new students only when their
    // files are already there.
    for (const File& f : std::as_const(m_files)) {
        const QString target = pathOf(f);
        if (!entryAt(stagedName(target)))
            continue; // in place already
        if (entryAt(target) && !entryAt(asideName(target)) && !moveTo(target, asideName(target), &m_error))
            return false;
        if (!moveTo(stagedName(target), target, &m_error))
            return false;
    }
    platform::syncFolderEntries(folders());
    return true;
}

bool RestoreJournal::back() {
    if (!m_goingBack && !save(true))
        return false;
    for (const File& f : std::as_const(m_files)) {
        const QString target = pathOf(f);
        const bool staged = entryAt(stagedName(target)).has_value();
        if (entryAt(asideName(target))) {
            if (!moveTo(asideName(target), target, &m_error))
                return false;
        } else if (!f.existed && !staged && !removeEntry(target, &m_error)) {
            return false; // a file the restore added
        }
        if (!removeEntry(stagedName(target), &m_error))
            return false;
    }
    platform::syncFolderEntries(folders());
    return finish();
}

namespace {

constexpr QDir::Filters kAnyEntry = QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot;

QStringList leftoverFilters() {
    return {QLatin1Char('*') + kStaged, QLatin1Char('*') + kAside, kJournal + QStringLiteral(".??????")};
}

QStringList restoreFolders(const QString& studentsFolder, const QString& archivesFolder) {
    QStringList folders = {folderWithSlash(studentsFolder), folderWithSlash(archivesFolder)};
    folders.removeAll(QString());
    folders.removeDuplicates();
    return folders;
}

} // namespace

bool interruptedRestoreLeft(const QString& studentsFolder, const QString& archivesFolder) {
    if (studentsFolder.isEmpty())
        return false;
    if (entryAt(RestoreJournal::fileName(studentsFolder)))
        return true;
    for (const QString& folder : restoreFolders(studentsFolder, archivesFolder))
        if (!QDir(folder).entryList(leftoverFilters(), kAnyEntry).isEmpty())
            return true;
    return false;
}

RestoreRecovery finishInterruptedRestore(const QString& studentsFolder, const QString& archivesFolder) {
    RestoreRecovery recovery;
    if (studentsFolder.isEmpty())
        return recovery;
    RestoreJournal journal(studentsFolder, archivesFolder);
    if (entryAt(RestoreJournal::fileName(studentsFolder))) {
        using Outcome = RestoreRecovery::Outcome;
        if (!journal.load()) {
            // Saved in one step, a journal is whole or absent: this is none of ours. Its files,
            // if any, are left for whoever knows what they are.
            recovery.outcome = Outcome::Failed;
            recovery.error = journal.errorString();
            return recovery;
        }
        recovery.files = int(journal.files().size());
        switch (journal.way()) {
        case RestoreJournal::Way::Forward:
            recovery.outcome = journal.forward() && journal.finish() ? Outcome::Finished : Outcome::Failed;
            break;
        case RestoreJournal::Way::Back:
            recovery.outcome = journal.back() ? Outcome::Undone : Outcome::Failed;
            break;
        case RestoreJournal::Way::Stuck:
            recovery.outcome = Outcome::Failed;
            recovery.error = QStringLiteral("mancano sia file nuovi sia file precedenti");
            return recovery;
        }
        if (recovery.outcome == Outcome::Failed) {
            recovery.error = journal.errorString();
            return recovery;
        }
    }
    // No journal (any more): what is left is a restore's cut short before it, or copies of a
    // journal's own save; the lock held says no restore is running.
    for (const QString& folder : restoreFolders(studentsFolder, archivesFolder))
        for (const QString& name : QDir(folder).entryList(leftoverFilters(), kAnyEntry))
            if (::unlink(nativeName(folder + name).constData()) == 0)
                recovery.removed << folder + name;
    if (!recovery.removed.isEmpty()) {
        platform::syncFolderEntries(restoreFolders(studentsFolder, archivesFolder));
        if (recovery.outcome == RestoreRecovery::Outcome::Nothing)
            recovery.outcome = RestoreRecovery::Outcome::LeftoversRemoved;
    }
    return recovery;
}

QString RestoreRecovery::logLine() const {
    switch (outcome) {
    case Outcome::Nothing:
        return {};
    case Outcome::LeftoversRemoved:
        return QStringLiteral("Ripristino interrotto prima della sostituzione dei file, archivi invariati - File "
                              "temporanei eliminati: %1")
            .arg(removed.size());
    case Outcome::Finished:
        return QStringLiteral("Ripristino interrotto completato - Num.files: %1").arg(files);
    case Outcome::Undone:
        return QStringLiteral("Ripristino interrotto annullato, archivi come prima del ripristino - Num.files: %1")
            .arg(files);
    case Outcome::Failed:
        return QStringLiteral("Ripristino interrotto non concluso - Eccezione: ") + error;
    }
    return {};
}

QStringList RestoreRecovery::notice() const {
    switch (outcome) {
    case Outcome::Nothing:
        return {};
    case Outcome::LeftoversRemoved:
        return {QString::fromUtf8("Il ripristino del backup era stato interrotto prima di sostituire gli archivi:"),
                QString::fromUtf8("gli archivi degli allievi sono quelli di prima del ripristino.")};
    case Outcome::Finished:
        return {QString::fromUtf8("Il ripristino del backup era stato interrotto ed è stato completato ora:"),
                QString::fromUtf8("gli archivi degli allievi sono quelli del backup.")};
    case Outcome::Undone:
        return {QString::fromUtf8("Il ripristino del backup era stato interrotto ed è stato annullato:"),
                QString::fromUtf8("gli archivi degli allievi sono quelli di prima del ripristino.")};
    case Outcome::Failed:
        return {QString::fromUtf8("Il ripristino del backup era stato interrotto e non è stato possibile concluderlo."),
                QString::fromUtf8("Non modificare gli archivi degli allievi prima di averne verificato le cause."),
                QStringLiteral("RestoreJournal - ") + error};
    }
    return {};
}

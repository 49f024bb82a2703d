#include "backup/RestoreJournal.h"

#include "platform/DiskSync.h"
#include "platform/NetworkFolder.h"
#include "platform/PathMap.h"
#include "platform/RegularFile.h"
#include "platform/SaveFile.h"
#include "platform/SystemErrorText.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kJournal = QStringLiteral("Ripristino.vt-journal");
const QString kStaged = QStringLiteral(".vtbrst");
const QString kAside = QStringLiteral(".vtbold");
const QString kAbandoned = QStringLiteral("Ripristino abbandonato %1");
constexpr QDir::Filters kAnyEntry = QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot;
// Version 1 named no file's identity: a journal of it is not trusted to move anything.
const QByteArray kHeader = "vantorigo restore 2";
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

qint64 modifiedNs(const struct stat& info) {
    return qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}

// A file of one name only: moving it into the tree never shares a student's data with a file
// elsewhere, and removing it loses nothing anyone else names.
bool soleRegularFile(const struct stat& info) {
    return S_ISREG(info.st_mode) && info.st_nlink == 1;
}

// What a restore cut short before its journal may have left: a staged file, one name only.
bool removableLeftover(const QString& name) {
    const auto info = entryAt(name);
    return info && soleRegularFile(*info);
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

QString notTheRestores(const QString& path) {
    return QString::fromUtf8("\"%1\" non è un file del ripristino: lasciato com'è").arg(path);
}

QString folderWithSlash(const QString& folder) {
    return platform::PathMap::withTrailingSlash(folder);
}

} // namespace

namespace {

using Entry = RestoreJournal::Entry;
using Found = RestoreJournal::Found;

// Something under the target's or the aside's name that is not the restore's: nothing may move.
bool holdsOther(const Found& f) {
    return f.target == Entry::Other || (f.aside != Entry::Absent && f.aside != Entry::Old);
}

// The new file is staged whole, or already in place with nothing staged left.
bool newThere(const Found& f) {
    return f.staged == Entry::New || (f.staged == Entry::Absent && f.target == Entry::New);
}

// The old file is moved aside, or still under its name.
bool oldThere(const Found& f) {
    return !f.existed || f.aside == Entry::Old || f.target == Entry::Old;
}

} // namespace

RestoreJournal::Way RestoreJournal::decide(bool goingBack, const QList<Found>& files) {
    if (std::any_of(files.cbegin(), files.cend(), holdsOther))
        return Way::Stuck;
    if (goingBack)
        return Way::Back;
    if (std::all_of(files.cbegin(), files.cend(), newThere))
        return Way::Forward;
    return std::all_of(files.cbegin(), files.cend(), oldThere) ? Way::Back : Way::Stuck;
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

bool RestoreJournal::failAt(const QString& path) {
    return fail(notTheRestores(path));
}

bool RestoreJournal::save(bool goingBack) {
    QByteArray bytes = kHeader + '\n' + (goingBack ? kBack : kForward) + '\n';
    for (const File& f : std::as_const(m_files))
        bytes += QByteArray(f.folder == BackupFolder::Students ? "S " : "A ") + (f.existed ? "1 " : "0 ") +
                 QByteArray::number(f.size) + ' ' + QByteArray::number(f.newTime) + ' ' +
                 QByteArray::number(f.oldSize) + ' ' + QByteArray::number(f.oldTime) + ' ' + f.name.toLatin1() + '\n';
    QString error;
    if (!platform::saveFile(fileName(m_students), bytes, &error))
        return fail(error);
    m_goingBack = goingBack;
    return true;
}

bool RestoreJournal::record(const QList<File>& files) {
    m_files = files;
    for (File& f : m_files) {
        const QString target = pathOf(f);
        const auto staged = entryAt(stagedName(target));
        if (!staged || !soleRegularFile(*staged) || quint64(staged->st_size) != f.size)
            return fail(QString::fromUtf8("\"%1\": il file preparato non è quello atteso").arg(stagedName(target)));
        f.newTime = modifiedNs(*staged);
        const auto old = entryAt(target);
        f.existed = old.has_value();
        f.oldSize = old ? quint64(old->st_size) : 0;
        f.oldTime = old ? modifiedNs(*old) : 0;
    }
    return save(false);
}

bool RestoreJournal::load() {
    const QString journal = fileName(m_students);
    // A link under the journal's name would let any file elsewhere say what to move here.
    if (const auto info = entryAt(journal); !info || !S_ISREG(info->st_mode))
        return fail(QString::fromUtf8("\"%1\" non è un file: lasciato com'è").arg(journal));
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
        bool numbers = false;
        if (fields.size() == 7) {
            f.folder = fields[0] == "S"   ? BackupFolder::Students
                       : fields[0] == "A" ? BackupFolder::Archives
                                          : BackupFolder::None;
            f.existed = fields[1] == "1";
            bool ok[4] = {};
            f.size = fields[2].toULongLong(&ok[0]);
            f.newTime = fields[3].toLongLong(&ok[1]);
            f.oldSize = fields[4].toULongLong(&ok[2]);
            f.oldTime = fields[5].toLongLong(&ok[3]);
            numbers = ok[0] && ok[1] && ok[2] && ok[3];
            f.name = QString::fromLatin1(fields[6]);
        }
        // Only the names a backup holds, in their own folder: a journal never moves anything else.
        if (!numbers || (fields[1] != "0" && fields[1] != "1") || f.folder == BackupFolder::None ||
            restoreFolderOf(f.name) != f.folder)
            return fail(
                QStringLiteral("\"%1\": voce non valida: %2").arg(journal, QString::fromLatin1(line.left(200))));
        m_files.append(f);
    }
    return true;
}

namespace {

// Renaming keeps a file's size and modification time: the new file is known by the staged one's,
// wherever it stands, and the old one by its own, and nothing else is taken for either.
RestoreJournal::Entry entryOf(const QString& name, const RestoreJournal::File& file) {
    using Entry = RestoreJournal::Entry;
    const auto info = entryAt(name);
    if (!info)
        return Entry::Absent;
    if (!S_ISREG(info->st_mode))
        return Entry::Other;
    const quint64 size = quint64(info->st_size);
    const qint64 time = modifiedNs(*info);
    if (soleRegularFile(*info) && size == file.size && time == file.newTime)
        return Entry::New;
    if (file.existed && size == file.oldSize && time == file.oldTime)
        return Entry::Old;
    return Entry::Other;
}

} // namespace

RestoreJournal::Found RestoreJournal::look(const File& file) const {
    const QString target = pathOf(file);
    Found found;
    found.existed = file.existed;
    found.target = entryOf(target, file);
    found.staged = entryOf(stagedName(target), file);
    found.aside = entryOf(asideName(target), file);
    return found;
}

RestoreJournal::Way RestoreJournal::way() {
    QList<Found> found;
    for (const File& f : std::as_const(m_files))
        found.append(look(f));
    const Way way = decide(m_goingBack, found);
    if (way == Way::Stuck)
        m_error = whyStuck(found);
    return way;
}

QString RestoreJournal::whyStuck(const QList<Found>& found) const {
    const auto other = std::find_if(found.cbegin(), found.cend(), holdsOther);
    if (other != found.cend()) {
        const QString target = pathOf(m_files[other - found.cbegin()]);
        return notTheRestores(other->target == Entry::Other ? target : asideName(target));
    }
    const auto lost =
        std::find_if(found.cbegin(), found.cend(), [](const Found& f) { return !newThere(f) && !oldThere(f); });
    if (lost != found.cend())
        return QStringLiteral("di \"%1\" mancano sia il file nuovo sia quello precedente")
            .arg(pathOf(m_files[lost - found.cbegin()]));
    return QStringLiteral("mancano sia file nuovi sia file precedenti");
}

bool RestoreJournal::finish() {
    for (const File& f : std::as_const(m_files)) {
        const QString aside = asideName(pathOf(f));
        if (entryOf(aside, f) == Entry::Old && !removeEntry(aside, &m_error))
            return false;
    }
    // The old files are gone for good before the journal that could put them back.
    platform::syncFolderEntries(folders());
    if (!removeEntry(fileName(m_students), &m_error))
        return false;
    platform::syncFolderEntries({m_students});
    return true;
}

bool RestoreJournal::forward() {
    // In the journal's order: the students list, last, names the new students only when their
    // files are already there.
    for (const File& f : std::as_const(m_files)) {
        const QString target = pathOf(f);
        const Found found = look(f);
        if (found.staged != Entry::New) {
            if (found.target != Entry::New)
                return failAt(target);
            continue; // in place already
        }
        if (found.aside != Entry::Absent && found.aside != Entry::Old)
            return failAt(asideName(target));
        if (found.target == Entry::Old && found.aside == Entry::Absent) {
            if (!moveTo(target, asideName(target), &m_error))
                return false;
        } else if (found.target != Entry::Absent) {
            return failAt(target);
        }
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
        const Found found = look(f);
        if (found.aside == Entry::Old) {
            if (found.target != Entry::Absent && found.target != Entry::New)
                return failAt(target);
            if (!moveTo(asideName(target), target, &m_error))
                return false;
        } else if (!f.existed && found.target == Entry::New && !removeEntry(target, &m_error)) {
            return false; // a file the restore added
        }
        if (found.staged == Entry::New && !removeEntry(stagedName(target), &m_error))
            return false;
    }
    platform::syncFolderEntries(folders());
    return finish();
}

QStringList RestoreJournal::abandon() {
    const QString journal = fileName(m_students);
    if (!entryAt(journal)) {
        fail(QStringLiteral("nessun ripristino interrotto in \"%1\"").arg(m_students));
        return {};
    }
    // The journal and the old files it had moved aside go, as they are, into a folder of their
    // own beside the data: nothing is lost, and a new restore finds the names free.
    const QString kept = kAbandoned.arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh.mm.ss")));
    QStringList made;
    const auto moveInto = [&](const QString& folder, const QString& name) {
        const QString into = folderWithSlash(folder) + kept + QLatin1Char('/');
        if (!made.contains(into)) {
            if (!QDir().mkpath(into))
                return fail(QStringLiteral("impossibile creare la cartella \"%1\"").arg(into));
            made << into;
        }
        return moveTo(folderWithSlash(folder) + name, into + name, &m_error);
    };
    if (!moveInto(m_students, kJournal))
        return {};
    for (const QString& folder : folders())
        for (const QString& name : QDir(folder).entryList({QLatin1Char('*') + kAside}, kAnyEntry))
            if (!moveInto(folder, name))
                return {};
    platform::syncFolderEntries(folders() + made);
    return made;
}

namespace {

// A restore cut short before its journal left staged files, and a journal's save its copies. Old
// files moved aside are never among them: with no journal naming them they may be the only copy
// of a student's file (a restore given up), and they stay.
QStringList leftoverFilters() {
    return {QLatin1Char('*') + kStaged, kJournal + QStringLiteral(".??????")};
}

QStringList removableLeftovers(const QString& folder) {
    QStringList names;
    for (const QString& name : QDir(folder).entryList(leftoverFilters(), kAnyEntry))
        if (removableLeftover(folder + name))
            names << name;
    return names;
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
        if (!removableLeftovers(folder).isEmpty())
            return true;
    return false;
}

RestoreRecovery finishInterruptedRestore(const QString& studentsFolder, const QString& archivesFolder) {
    RestoreRecovery recovery;
    recovery.studentsFolder = studentsFolder;
    recovery.archivesFolder = archivesFolder;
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
            recovery.error = journal.errorString();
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
        for (const QString& name : removableLeftovers(folder))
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
        return QStringLiteral("Ripristino interrotto non concluso - Eccezione: ") + error +
               QStringLiteral(" - Per rinunciare lasciando i file come sono: ") + abandonCommand();
    }
    return {};
}

QString RestoreRecovery::abandonCommand() const {
    // Installed, the tools sit beside the program; elsewhere the tool's name alone.
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/vt-backup");
    const QString tool = QFileInfo(beside).isExecutable() ? beside : QStringLiteral("vt-backup");
    return QStringLiteral("%1 abandon \"%2\" \"%3\"").arg(tool, studentsFolder, archivesFolder);
}

QStringList RestoreRecovery::notice() const {
    // The last line is the technical one, which a box keeps hidden.
    const QString technical = QStringLiteral("RestoreJournal - ") + logLine();
    switch (outcome) {
    case Outcome::Nothing:
        return {};
    case Outcome::LeftoversRemoved:
        return {QString::fromUtf8("Il ripristino del backup era stato interrotto prima di sostituire gli archivi:"),
                QString::fromUtf8("gli archivi degli allievi sono quelli di prima del ripristino."), technical};
    case Outcome::Finished:
        return {QString::fromUtf8("Il ripristino del backup era stato interrotto ed è stato completato ora:"),
                QString::fromUtf8("gli archivi degli allievi sono quelli del backup."), technical};
    case Outcome::Undone:
        return {QString::fromUtf8("Il ripristino del backup era stato interrotto ed è stato annullato:"),
                QString::fromUtf8("gli archivi degli allievi sono quelli di prima del ripristino."), technical};
    case Outcome::Failed:
        return {QString::fromUtf8("Il ripristino del backup era stato interrotto e non è stato possibile concluderlo."),
                QString::fromUtf8("Non modificare gli archivi degli allievi prima di averne verificato le cause."),
                QString::fromUtf8("Per rinunciare al ripristino lasciando tutti i file come sono, eseguire:"),
                abandonCommand(), QStringLiteral("RestoreJournal - ") + error};
    }
    return {};
}

#include "students/StudentFilesChange.h"

#include "core/InstallPaths.h"
#include "core/Log.h"
#include "platform/DiskSync.h"
#include "platform/RegularFile.h"
#include "platform/SaveFile.h"
#include "platform/SystemErrorText.h"
#include "students/StudentsListLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Neither ends in "." and six letters or digits: the start's sweep of interrupted saves leaves
// them to the journal's owner.
const QString kStaged = QStringLiteral(".vt-new");
const QString kAside = QStringLiteral(".vt-old");
const QString kJournal = QStringLiteral("Allievi.vt-journal");
const QByteArray kJournalHeader = "vantorigo student files change 1";
constexpr qint64 kLargestJournal = 64 * 1024;

QByteArray nativeName(const QString& name) {
    return QFile::encodeName(name);
}

QString folderOf(const QString& path) {
    return path.isEmpty() ? QString() : QDir::cleanPath(QDir(path).absolutePath()) + QLatin1Char('/');
}

// The folders a change may touch: the students folder and the archives folder.
QStringList changeFolders() {
    QStringList folders = {folderOf(installPaths().PathStu), folderOf(installPaths().PathAll)};
    folders.removeAll(QString());
    folders.removeDuplicates();
    return folders;
}

bool inChangeFolders(const QString& file) {
    const QFileInfo info(file);
    return !info.fileName().isEmpty() && changeFolders().contains(folderOf(info.absolutePath()));
}

// The kind of entry under a name, as lstat sees it; 0 when there is none.
mode_t entryKind(const QString& name) {
    struct stat info {};
    return ::lstat(nativeName(name).constData(), &info) == 0 ? (info.st_mode & S_IFMT) : 0;
}

void logLine(const QString& text) {
    WriteLog({}, 2, QStringLiteral("StudentFilesChange > ") + text);
}

// Moves a staged content into place; true when it is there (or was put there before).
bool putInPlace(const QString& final, QString* error) {
    const QString staged = final + kStaged;
    const mode_t kind = entryKind(staged);
    if (kind == 0)
        return true;
    if (kind != S_IFREG) {
        ::unlink(nativeName(staged).constData());
        logLine(QStringLiteral("Contenuto nuovo non ordinario scartato - File: ") + staged);
        return true;
    }
    // A plain rename never follows a link under the final name: at worst it replaces the link.
    if (::rename(nativeName(staged).constData(), nativeName(final).constData()) == 0)
        return true;
    if (error)
        *error = QStringLiteral("impossibile scrivere \"%1\": %2").arg(final, platform::systemErrorText(errno));
    return false;
}

// Puts a file moved aside back under its name, over whatever was built there meanwhile.
void putBack(const QString& final) {
    const QString aside = final + kAside;
    const mode_t kind = entryKind(aside);
    if (kind == S_IFREG)
        ::rename(nativeName(aside).constData(), nativeName(final).constData());
    else if (kind != 0)
        ::unlink(nativeName(aside).constData()); // planted: never taken for the student's file
}

QString relativeToStudents(const QString& file) {
    return QDir(installPaths().PathStu).relativeFilePath(file);
}

QString fromStudents(const QString& relative) {
    return QDir::cleanPath(QDir(installPaths().PathStu).absoluteFilePath(relative));
}

struct Journal {
    QStringList staged;
    QStringList aside;
};

QByteArray journalBytes(const QStringList& staged, const QStringList& aside) {
    QByteArray bytes = kJournalHeader + '\n';
    for (const QString& name : staged)
        bytes += "new " + relativeToStudents(name).toUtf8() + '\n';
    for (const QString& name : aside)
        bytes += "old " + relativeToStudents(name).toUtf8() + '\n';
    return bytes;
}

// The journal's entries; a name outside the two folders is never taken.
std::optional<Journal> readJournal(const QString& fileName, QString* why) {
    const std::optional<QByteArray> bytes = platform::readRegularFile(fileName, kLargestJournal, why);
    if (!bytes)
        return std::nullopt;
    QList<QByteArray> lines = bytes->split('\n');
    if (lines.isEmpty() || lines.takeFirst() != kJournalHeader) {
        *why = QStringLiteral("intestazione non riconosciuta");
        return std::nullopt;
    }
    Journal journal;
    for (const QByteArray& line : lines) {
        if (line.isEmpty())
            continue;
        const QString name = fromStudents(QString::fromUtf8(line.mid(4)));
        const bool known = line.startsWith("new ") || line.startsWith("old ");
        if (!known || !inChangeFolders(name)) {
            *why = QStringLiteral("voce non valida: ") + QString::fromUtf8(line.left(200));
            return std::nullopt;
        }
        (line.startsWith("new ") ? journal.staged : journal.aside) << name;
    }
    return journal;
}

// Every staged file in place, every file moved aside gone, then the journal.
bool apply(const QString& journalFile, const Journal& journal, QString* error) {
    bool placed = true;
    for (const QString& name : journal.staged)
        placed = putInPlace(name, error) && placed;
    platform::syncFolderEntries(changeFolders());
    if (!placed)
        return false;
    for (const QString& name : journal.aside)
        ::unlink(nativeName(name + kAside).constData());
    ::unlink(nativeName(journalFile).constData());
    platform::syncFolderEntries(changeFolders());
    return true;
}

constexpr QDir::Filters kAnyEntry = QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot;

// Staged contents, their own temporary copies and the journal's, and files moved aside.
QStringList leftoverPatterns() {
    return {QLatin1Char('*') + kStaged, QLatin1Char('*') + kStaged + QStringLiteral(".??????"),
            kJournal + QStringLiteral(".??????"), QLatin1Char('*') + kAside};
}

// What a change cut short before its journal left: staged contents and their own temporary
// copies go, files moved aside come back.
QStringList undoLeftovers() {
    QStringList undone;
    for (const QString& folder : changeFolders()) {
        for (const QString& name : QDir(folder).entryList(leftoverPatterns(), kAnyEntry)) {
            if (name.endsWith(kAside))
                putBack(folder + name.chopped(kAside.size()));
            else
                ::unlink(nativeName(folder + name).constData());
            undone << folder + name;
        }
    }
    if (!undone.isEmpty())
        platform::syncFolderEntries(changeFolders());
    return undone;
}

} // namespace

StudentFilesChange::StudentFilesChange() = default;

StudentFilesChange::~StudentFilesChange() {
    if (!m_done)
        undo();
}

QString StudentFilesChange::journalName(const QString& studentsFolder) {
    return folderOf(studentsFolder) + kJournal;
}

bool StudentFilesChange::fail(const QString& error) {
    m_error = error;
    return false;
}

bool StudentFilesChange::stage(const QString& fileName, const QByteArray& bytes) {
    if (!inChangeFolders(fileName))
        return fail(
            QStringLiteral("\"%1\" non è nella cartella degli allievi né in quella degli archivi").arg(fileName));
    const QString refusal = platform::refusalToWrite(fileName);
    if (!refusal.isEmpty())
        return fail(refusal);
    const QString staged = fileName + kStaged;
    QString error;
    if (!m_staged.contains(fileName))
        m_staged << fileName;
    if (!platform::saveFile(staged, bytes, &error))
        return fail(error.replace(staged, fileName));
    return true;
}

bool StudentFilesChange::setAside(const QString& fileName) {
    if (!inChangeFolders(fileName))
        return fail(
            QStringLiteral("\"%1\" non è nella cartella degli allievi né in quella degli archivi").arg(fileName));
    const mode_t kind = entryKind(fileName);
    if (kind == 0)
        return true;
    const QString refusal = platform::refusalToWrite(fileName);
    if (!refusal.isEmpty())
        return fail(refusal);
    if (::rename(nativeName(fileName).constData(), nativeName(fileName + kAside).constData()) != 0)
        return fail(QStringLiteral("impossibile spostare \"%1\": %2").arg(fileName, platform::systemErrorText(errno)));
    m_aside << fileName;
    platform::syncFolderEntries({QFileInfo(fileName).absolutePath()});
    return true;
}

bool StudentFilesChange::commit() {
    if (m_done)
        return fail(QStringLiteral("modifica già conclusa"));
    if (m_staged.isEmpty() && m_aside.isEmpty())
        return m_done = true;
    const QString journal = journalName(installPaths().PathStu);
    QString error;
    if (!platform::saveFile(journal, journalBytes(m_staged, m_aside), &error)) {
        undo();
        return fail(error);
    }
    // Recorded: from here on the change is finished, now or by the next writer.
    m_done = true;
    if (!apply(journal, Journal{m_staged, m_aside}, &error)) {
        logLine(QStringLiteral("Modifica registrata ma non completata, sarà completata alla prossima: ") + error);
        return fail(error);
    }
    return true;
}

void StudentFilesChange::undo() {
    if (m_done)
        return;
    m_done = true;
    for (const QString& name : m_staged)
        ::unlink(nativeName(name + kStaged).constData());
    for (const QString& name : m_aside)
        putBack(name);
    if (!m_staged.isEmpty() || !m_aside.isEmpty())
        platform::syncFolderEntries(changeFolders());
}

bool finishInterruptedChange(QString* error) {
    if (installPaths().PathStu.isEmpty())
        return true;
    const QString journalFile = StudentFilesChange::journalName(installPaths().PathStu);
    const mode_t kind = entryKind(journalFile);
    if (kind != 0) {
        QString why;
        const std::optional<Journal> journal = kind == S_IFREG ? readJournal(journalFile, &why) : std::nullopt;
        if (journal) {
            if (!apply(journalFile, *journal, error)) {
                logLine(QStringLiteral("Modifica interrotta non completata: ") + (error ? *error : QString()));
                return false;
            }
            logLine(QStringLiteral("Modifica interrotta completata - File: ") +
                    journal->staged.join(QStringLiteral(", ")));
        } else {
            // Saved in one step, a journal is whole or absent: this one is no journal of ours.
            ::unlink(nativeName(journalFile).constData());
            logLine(QStringLiteral("Registro delle modifiche non valido eliminato - File: ") + journalFile +
                    QStringLiteral(" - ") + why);
        }
    }
    const QStringList undone = undoLeftovers();
    if (!undone.isEmpty())
        logLine(QStringLiteral("Modifica interrotta annullata - File: ") + undone.join(QStringLiteral(", ")));
    return true;
}

void finishInterruptedChangeAtStart() {
    if (installPaths().PathStu.isEmpty() || !QFileInfo(installPaths().PathStu).isDir())
        return;
    // Most starts find nothing: the lock is taken only when something was left.
    bool left = entryKind(StudentFilesChange::journalName(installPaths().PathStu)) != 0;
    for (const QString& folder : changeFolders())
        left = left || !QDir(folder).entryList(leftoverPatterns(), kAnyEntry).isEmpty();
    if (!left)
        return;
    StudentsListLock lock(installPaths().PathStu, 0);
    if (lock.acquire())
        finishInterruptedChange();
}

#pragma once

#include "backup/BackupFiles.h"

#include <QList>
#include <QString>
#include <QStringList>

// What makes a restore all or nothing across a kill or a power cut. Once every new file is staged
// beside its target and durable ("<name>.vtbrst"), the journal "Ripristino.vt-journal" is saved in
// the students folder, naming each file with what identifies its new content and, when there was
// one, its old file (size and modification time); then each target is moved aside
// ("<name>.vtbold") and its staged file takes its name, the moved-aside files are dropped, and last
// the journal goes. A restore cut short before its journal left only staged files: they go and
// the tree is the old one. One cut short after it is finished by the next start: forward while
// every new file is there whole, else back to the old files, never left mixed. Whoever recovers
// holds the students list's lock, as the restore did.
//
// Only the restore's own files are ever moved or removed: under each name the file the journal
// identifies, a regular file with one link for a new one. Anything else found under a name (a
// file saved since, a link, a stale journal's idea of a file) stops the recovery with every file
// left as it is; abandon() then lets the school go on without it.
class RestoreJournal {
public:
    struct File {
        BackupFolder folder = BackupFolder::None;
        QString name;         // as the target is spelt in its folder (a name a backup holds)
        bool existed = false; // a file was under the name before the restore (set by record())
        quint64 size = 0;     // of the new file
        // Set by record(): the staged file's and the old file's modification times (ns), and the
        // old file's size.
        qint64 newTime = 0;
        quint64 oldSize = 0;
        qint64 oldTime = 0;
    };

    // What is under one of a file's three names when a journal is found: nothing, the file the
    // journal names as old or as new, or something else.
    enum class Entry { Absent, Old, New, Other };
    struct Found {
        bool existed = false;
        Entry target = Entry::Absent;
        Entry staged = Entry::Absent;
        Entry aside = Entry::Absent;
    };
    enum class Way { Forward, Back, Stuck };
    // Stuck when the target's or the aside's name holds something else; else forward while every
    // new file is staged or already in place; else back, when every old file is still somewhere; a
    // restore already going back goes on back.
    static Way decide(bool goingBack, const QList<Found>& files);

    static QString fileName(const QString& studentsFolder);
    static QString stagedSuffix();
    static QString stagedName(const QString& target);
    static QString asideName(const QString& target);
    // The names of a restore's own leftovers, for the sweep of interrupted saves to leave alone.
    static QStringList leftoverSuffixes();

    RestoreJournal(QString studentsFolder, QString archivesFolder);

    QString pathOf(const File& file) const;
    // Notes what identifies each staged file and each old one, and saves the journal synced; false
    // with errorString(), also when a staged file is not a regular file of one link and its size.
    bool record(const QList<File>& files);
    // Reads the journal of the students folder; false with errorString() when it is not one.
    bool load();
    const QList<File>& files() const { return m_files; }
    // Which way the files found under their names let the restore be finished; when Stuck,
    // errorString() names the file that stops it.
    Way way();
    // Puts every staged file in place of its target, the old one moved aside, and makes the
    // renames durable. False with errorString() at the first file that cannot move; the journal
    // stays.
    bool forward();
    // Drops the old files moved aside, then the journal: the restore is over.
    bool finish();
    // Puts every old file back, drops the new ones and the journal; the journal is marked first
    // so that a cut in between goes on back.
    bool back();
    // Gives up a restore that cannot be finished: the journal and the old files moved aside go,
    // unchanged, into a folder "Ripristino abbandonato <date>" in their own folder, and every
    // other file stays as it is. Returns the folders made, empty with errorString() when there
    // was no journal or a file could not move.
    QStringList abandon();

    QString errorString() const { return m_error; }

private:
    bool save(bool goingBack);
    QStringList folders() const;
    Found look(const File& file) const;
    // Why no way can be taken: the first name holding something else, or a file neither new nor old.
    QString whyStuck(const QList<Found>& found) const;
    bool fail(const QString& error);
    bool failAt(const QString& path);

    QString m_students;
    QString m_archives;
    QList<File> m_files;
    bool m_goingBack = false;
    QString m_error;
};

// What the start found and did.
struct RestoreRecovery {
    enum class Outcome { Nothing, LeftoversRemoved, Finished, Undone, Failed } outcome = Outcome::Nothing;
    int files = 0;       // files the journal named
    QString error;       // Failed: why; the journal and its files stay for the next start
    QStringList removed; // staged files of a restore cut short before its journal, and its copies
    QString studentsFolder;
    QString archivesFolder;

    // The line for the log and the notice for the teacher (its last line the technical one), both
    // empty when nothing was found. A restore that cannot be finished names the way to give it up.
    QString logLine() const;
    QStringList notice() const;
    QString abandonCommand() const;
};

// At the start of the program or a tool, with the students list's lock held: a journal found is
// finished or undone; staged files with no journal (a restore cut short before it) are removed.
RestoreRecovery finishInterruptedRestore(const QString& studentsFolder, const QString& archivesFolder);
// Whether there is anything for finishInterruptedRestore to do (so that the lock is taken only then).
bool interruptedRestoreLeft(const QString& studentsFolder, const QString& archivesFolder);

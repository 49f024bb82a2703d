#pragma once

#include "backup/BackupFiles.h"

#include <QList>
#include <QString>
#include <QStringList>

// What makes a restore all or nothing across a kill or a power cut. Once every new file is staged
// beside its target and durable ("<name>.vtbrst"), the journal "Ripristino.vt-journal" is saved in
// the students folder, naming each file, whether it was there before and its new size; then each
// target is moved aside ("<name>.vtbold") and its staged file takes its name, the moved-aside
// files are dropped, and last the journal goes. A restore cut short before its journal left only
// staged files: they go and the tree is the old one. One cut short after it is finished by the
// next start: forward while every new file is there whole, else back to the old files, never
// left mixed. Whoever recovers holds the students list's lock, as the restore did.
class RestoreJournal {
public:
    struct File {
        BackupFolder folder = BackupFolder::None;
        QString name;         // as the target is spelt in its folder (a name a backup holds)
        bool existed = false; // a file was under the name before the restore
        quint64 size = 0;     // of the new file
    };

    // What is under a file's three names when a journal is found.
    struct Found {
        bool existed = false;
        bool target = false;      // something under the name itself
        bool targetIsNew = false; // a regular file there with the new size
        enum class Staged { Absent, Whole, Wrong } staged = Staged::Absent;
        bool aside = false; // the old file moved aside
    };
    enum class Way { Forward, Back, Stuck };
    // Forward while every new file is staged whole or already in place; else back, when every old
    // file is still somewhere; a restore already going back goes on back.
    static Way decide(bool goingBack, const QList<Found>& files);

    static QString fileName(const QString& studentsFolder);
    static QString stagedSuffix();
    static QString stagedName(const QString& target);
    static QString asideName(const QString& target);
    // The names of a restore's own leftovers, for the sweep of interrupted saves to leave alone.
    static QStringList leftoverSuffixes();

    RestoreJournal(QString studentsFolder, QString archivesFolder);

    QString pathOf(const File& file) const;
    // Saves the journal synced; false with errorString().
    bool record(const QList<File>& files);
    // Reads the journal of the students folder; false with errorString() when it is not one.
    bool load();
    const QList<File>& files() const { return m_files; }
    // Which way the files found under their names let the restore be finished.
    Way way() const;
    // Puts every staged file in place of its target, the old one moved aside, and makes the
    // renames durable. False with errorString() at the first file that cannot move; the journal
    // stays.
    bool forward();
    // Drops the old files moved aside, then the journal: the restore is over.
    bool finish();
    // Puts every old file back, drops the new ones and the journal; the journal is marked first
    // so that a cut in between goes on back.
    bool back();

    QString errorString() const { return m_error; }

private:
    bool save(bool goingBack);
    QStringList folders() const;
    Found look(const File& file) const;
    bool fail(const QString& error);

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

    // The line for the log and the notice for the teacher, both empty when nothing was found.
    QString logLine() const;
    QStringList notice() const;
};

// At the start of the program or a tool, with the students list's lock held: a journal found is
// finished or undone; staged files with no journal (a restore cut short before it) are removed.
RestoreRecovery finishInterruptedRestore(const QString& studentsFolder, const QString& archivesFolder);
// Whether there is anything for finishInterruptedRestore to do (so that the lock is taken only then).
bool interruptedRestoreLeft(const QString& studentsFolder, const QString& archivesFolder);

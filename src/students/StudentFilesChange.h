#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// A change of the students list and of students' personal files that lands whole or not at all,
// across a failure, a kill or a power cut: an edit rewrites the list and the student's archive,
// and a list that says one thing while the archive says another must never be left.
//
// The new content of each file is first written and synced beside it ("<name>.vt-new"); a file
// to be built again from scratch (an archive of another kind) is first moved aside
// ("<name>.vt-old"). commit() then saves a journal naming them all ("Allievi.vt-journal" in the
// students folder), puts each new content in place and drops what was moved aside, and removes the
// journal. A change not committed is undone: the new contents dropped, what was moved aside put
// back. A crash leaves either no journal (the next writer undoes the change) or a journal (the
// next writer finishes it): see finishInterruptedChange().
//
// The files live in the students folder (PathStu) or the archives folder (PathAll). Whoever
// makes a change holds the students list's lock from before the first file is read to the end.
class StudentFilesChange {
public:
    StudentFilesChange();
    ~StudentFilesChange(); // not committed: undone
    StudentFilesChange(const StudentFilesChange&) = delete;
    StudentFilesChange& operator=(const StudentFilesChange&) = delete;

    // Writes `bytes` as the coming content of `fileName`, which stays as it is until commit().
    // False with errorString() naming the file and the reason (a full disk, a link).
    bool stage(const QString& fileName, const QByteArray& bytes);
    // Moves `fileName` aside so that a new file may be built under its name; a missing file is
    // nothing to move. False with errorString() when it is no regular file or cannot be moved.
    bool setAside(const QString& fileName);
    // Puts the change in place. False with errorString() when it could not be recorded (nothing
    // changed, the change is undone) or, rarely, when a file could not take its place after it
    // was recorded (the next writer finishes it).
    bool commit();
    // Drops the change; the files are as they were before it.
    void undo();

    QString errorString() const { return m_error; }

    // The journal's name in a students folder.
    static QString journalName(const QString& studentsFolder);

private:
    bool fail(const QString& error);

    QStringList m_staged; // final names with a staged content
    QStringList m_aside;  // final names whose file was moved aside
    bool m_done = false;
    QString m_error;
};

// Finishes a change cut short after its journal was saved, or undoes one cut short before, in
// the students and archives folders of installPaths(). The caller holds the list's lock. Each
// step is logged; false with `error` when a file could not be put in place (the journal stays
// for the next try).
bool finishInterruptedChange(QString* error = nullptr);

// At the start of the program or a tool: the same, under the list's lock when it can be had at
// once (a station holding it is changing the list and finishes its own).
void finishInterruptedChangeAtStart();

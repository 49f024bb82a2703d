#pragma once

#include <QLockFile>
#include <QString>

// Keeps the other writers of the students list out while one station changes it. The stations of a
// school share the data tree over a network file system, so the lock is a file, "Allievi.lck" in the
// students folder, holding the writer's host and process. A writer waits a few seconds for it; a
// lock whose process is gone on this host, or that nobody renewed for StaleMs (a station that went
// off mid-write), is taken over.
//
// Every writer of "Allievi.rec" holds it from reading the list to writing it back, so no change is
// lost between two stations; readers need none, the list is replaced at once.
class StudentsListLock {
public:
    static constexpr int StaleMs = 30000;
    static constexpr int WaitMs = 5000;

    explicit StudentsListLock(const QString& studentsFolder, int waitMs = WaitMs);
    StudentsListLock(const StudentsListLock&) = delete;
    StudentsListLock& operator=(const StudentsListLock&) = delete;

    // True when the lock is held, until the object goes; false with errorString() otherwise.
    bool acquire();
    QString errorString() const { return m_error; }

    static QString fileName(const QString& studentsFolder);

private:
    QString m_folder;
    QLockFile m_lock;
    int m_waitMs;
    QString m_error;
};

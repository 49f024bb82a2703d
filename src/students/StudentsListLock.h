#pragma once

#include <QLockFile>
#include <QString>

// Keeps the other writers of the students list out while one station changes it. The stations of a
// school share the data tree over a network file system, so the lock is a file, "Allievi.lck" in the
// students folder, holding the writer's process, program and host, and held with the system's
// advisory locks while it lives. A writer waits up to waitMs for it and takes it over when:
// - its holder is a process of this host that is gone;
// - nobody renewed it for StaleMs (a station switched off mid-write);
// - its holder cannot be known (an empty or unreadable file: a writer that crashed between
//   creating the file and writing its name into it) and it is UnknownHolderMs old, provided no
//   process still holds it with an advisory lock.
// A name that is not a regular file (a link, a FIFO, a folder) is refused at once and left alone.
//
// Every writer of "Allievi.rec" holds it from reading the list to writing it back, so no change is
// lost between two stations; readers need none, the list is replaced at once.
class StudentsListLock {
public:
    static constexpr int StaleMs = 30000;
    static constexpr int UnknownHolderMs = 2000;
    static constexpr int WaitMs = 5000;

    explicit StudentsListLock(const QString& studentsFolder, int waitMs = WaitMs);
    ~StudentsListLock();
    StudentsListLock(const StudentsListLock&) = delete;
    StudentsListLock& operator=(const StudentsListLock&) = delete;

    // True when the lock is held, until the object goes; false with errorString() otherwise.
    bool acquire();
    QString errorString() const { return m_error; }

    static QString fileName(const QString& studentsFolder);

private:
    // Removes a lock whose holder cannot be known once it is old enough and no process holds it;
    // true when it is gone.
    bool takeOverAbandoned();
    bool removeClosed();
    void removeOwnLeftover();
    QString heldMessage();

    QString m_folder;
    QLockFile m_lock;
    int m_waitMs;
    QString m_error;
};

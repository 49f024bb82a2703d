#pragma once

#include <QString>

// Keeps the other writers of the students list out while the list and the students' files change
// together (a restore of a backup). The stations of a school share one list; this is the one place
// where a writer waits for the others. For now it is granted at once: there is no other writer
// yet that takes it.
class StudentsListLock {
public:
    explicit StudentsListLock(const QString& studentsFolder);
    ~StudentsListLock();
    StudentsListLock(const StudentsListLock&) = delete;
    StudentsListLock& operator=(const StudentsListLock&) = delete;

    // True when the lock is held, until the object goes; false with errorString() otherwise.
    bool acquire();
    QString errorString() const { return m_error; }

private:
    QString m_folder;
    QString m_error;
    bool m_held = false;
};

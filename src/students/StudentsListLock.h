#pragma once

#include "students/ShareFileLock.h"

// The lock of the students list: "Allievi.lck" in the students folder. Every writer of
// "Allievi.rec" holds it from reading the list to writing it back, so no change is lost between
// two stations; readers need none, the list is replaced at once.
class StudentsListLock : public ShareFileLock {
public:
    explicit StudentsListLock(const QString& studentsFolder, int waitMs = WaitMs);

    static QString fileName(const QString& studentsFolder);
};

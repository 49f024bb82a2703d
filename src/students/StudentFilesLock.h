#pragma once

#include "students/ShareFileLock.h"

// The lock of one student's question archive and exam-sheet history: "NQA0001.lck" beside
// "NQA0001.RKD". Every writer that reads those files and writes them back holds it from the
// reading to the writing (a station bringing its session's answers, the register, a sequence
// reset, a stick's import), so that what another station wrote meanwhile is never overwritten.
class StudentFilesLock : public ShareFileLock {
public:
    explicit StudentFilesLock(const QString& archiveFile, int waitMs = WaitMs);

    static QString fileName(const QString& archiveFile);
};

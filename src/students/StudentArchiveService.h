#pragma once

#include "core/Vocabulary.h"

// The quiz engine builds a student's question archive and exam-sheet history; the students list
// lives below it and asks for them through this interface, which the engine registers at start.
class StudentArchiveService {
public:
    virtual ~StudentArchiveService() = default;

    // Builds a fresh question archive for the quiz mode and an empty exam-sheet history for the
    // student with this code. The student is never the one logged in: the session's open archive,
    // CodiceAllievo, InfoCustomAllievo and IdLingua stay as they are. True when both were written.
    virtual bool creaArchiviAllievo(int codice, TModalitaQuiz modo) = 0;
};

// The registered service. Until one is registered (command-line tools, early start) no archive is
// built: a student then gets his archive at his first login.
StudentArchiveService& studentArchiveService();
// Whether an engine has registered: without one, a missing archive is not a failure.
bool studentArchiveServiceRegistered();
void setStudentArchiveService(StudentArchiveService* service); // nullptr: none again

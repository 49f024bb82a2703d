#pragma once

#include "core/Vocabulary.h"

#include <QString>

// The files each quiz mode works on, and the names of a student's own files. They sit here, below
// the quiz form, because the login, the students list and the school administration name the same
// files without the quiz form.

// Master question database, topic list and textbook package of a quiz mode, as bare file names.
// Masters and topic lists are looked for in PathMst, books in PathLib, each falling back to PathPrg.
// An empty name means the mode has no such file (mqNone and mqAdr have none at all).
struct TMasterFiles {
    QString master;
    QString topics;
    QString book;
};
TMasterFiles MasterFilesForModeQuiz(TModalitaQuiz mode);

// A student's question archive and exam-sheet history in PathAll: "NQA"/"STS" + the code in four
// digits + ".RKD", or "VTK"/"STK" in the home and stick editions.
QString GetNameArkAllievo(int CodiceAllievo);
QString GetNameArkStorico(int CodiceAllievo);

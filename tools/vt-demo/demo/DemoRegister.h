#pragma once

#include <QString>

// The demo's register of students: each student of the demo list gets, through the engine, a
// question archive on the master of his licence kind with some practice answers and languages of
// his own, and an exam-sheet history of 0 to 20 sheets, so the teacher's register has averages and
// judgements to show. The folders are the program-wide ones (PathMst, PathAll) and the archive
// names those of a school station.
namespace demo {

bool writeStudentFiles(QString* error);

} // namespace demo

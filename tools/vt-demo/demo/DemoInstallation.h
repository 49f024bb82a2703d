#pragma once

#include "core/Vocabulary.h"

#include <QString>

// The parts of the demo tree that make it an installation: the students list and the settings
// file beside the program.
namespace demo {

// The teacher's login code written into the demo settings.
inline constexpr char TeacherCode[] = "DOCENTE";
// The school's name in the demo settings, also on the line of the sticks the demo writes that
// tells the school's sticks from others.
inline constexpr char SchoolName[] = "Autoscuola Vantorigo";

// The learner's permit expiry the demo's students list gives the student with this code, "dd/mm/yy"
// as the register keeps it; empty for a student without one (or not in the list).
QString permitExpiryOf(int code);

// A students list with a handful of invented students of different licence kinds; one of them
// logs in with a key ("GIULIA22") instead of his code.
bool writeStudentsList(const QString& fileName, QString* error);

// Every student's question archive and empty exam-sheet history, built on the master of his licence
// kind in `root`, as the students list builds them for a new student: the installation passes its
// own file check from the start.
bool writeStudentArchives(const QString& root, QString* error);

// The settings file of a station in `mode` whose three roots are `root`, named after the
// executable `programDir` + "Vantorigo"; the shared program folder is root + "Program/". Changes
// the program-wide folder values as reading the file back would.
bool writeSettings(const QString& programDir, const QString& root, TOperateModes mode, QString* error);

} // namespace demo

#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

class ClientDataSet;

// The work of a student who has practised for a while: answers of every kind in the question
// archive and ended exam sheets in the history, so that the results have something to show.
namespace demo {

struct StudentWorkPlan {
    int sheets = 0; // ended A/B exam sheets, the oldest `sheetDays` days ago
    int sheetDays = 0;
    int normal = 0; // questions answered in each practice kind over `answerDays` days
    int difficult = 0;
    int doubtful = 0;
    int review = 0;
    int answerDays = 0;
    quint32 seed = 0;
    QDate permitExpiry; // the learner's permit expiry kept in the custom record; null: none
};

// Student 0001 of the demo tree: 40 sheets over 90 days, and 300 normal, 120 difficult, some
// doubtful and error-review answers over 60 days; the permit expiry of the students list.
StudentWorkPlan demoStudentWork();
// The same on a full history (610 sheets) and an archive answered in every kind, for benchmarks.
StudentWorkPlan fullSizeStudentWork();

// Writes the plan's answers into an open archive built on a master (one record per statement) and
// appends its sheets, of 30 questions of that archive with 0 to 6 errors (some unanswered), to an
// open history with the answer-list layout; the newest answer is at `now`. The archive's sheet
// counter and custom record follow. Nothing is saved.
bool addStudentWork(ClientDataSet& archive, ClientDataSet& history, const StudentWorkPlan& plan, const QDateTime& now,
                    QString* error);

// The A/B archive and history of a student of the tree at `root`, with the plan's work, written as
// the program names them ("Schede/NQA0001.RKD", "Schede/STS0001.RKD").
bool writeStudentWork(const QString& root, int student, const StudentWorkPlan& plan, const QDateTime& now,
                      QString* error);

} // namespace demo

/*
 * Invents the past of a practising student and writes it into his question archive and exam-sheet
 * history. writeStudentWork builds a fresh archive from the master, creates an empty history, lets
 * addStudentWork fill both in memory and saves them at the end. addStudentWork first gathers
 * answers by record position in a work list, from practice and then from the sheets, and writes
 * the archive in a single pass afterwards. One seeded generator serves all draws, so the same
 * archive, plan and `now` give the same work, and the order of the draws matters.
 */
#include "demo/DemoStudentWork.h"

#include "dataset/ClientDataSet.h"
#include "demo/DemoCatalogue.h"
#include "engine/ArchiveLayout.h"
#include "engine/DomandeEsame.h"
#include "engine/QuizSession.h"
#include "engine/StudentFileSave.h"
#include "students/InfoCustomRecord.h"

#include <QList>
#include <QRandomGenerator>

#include <algorithm>
#include <optional>

namespace demo {

namespace {

constexpr int SheetQuestions = 30; // an A/B sheet
constexpr int MaxSheetErrors = 6;

struct Answer {
    QDateTime when;
    bool right = false;
};

// What the plan writes into one archive record.
struct RecordWork {
    // An empty slot means no answer of that kind; its two archive fields are then left alone.
    std::optional<Answer> normal, difficult, exam, doubtful, review;
    bool any() const { return normal || difficult || exam || doubtful || review; }
};

struct ArchiveQuestion {
    int idMaster = 0;
    bool risposta = false;
};

// `count` different record positions (all of them when there are fewer).
QList<int> distinctPositions(QRandomGenerator& rng, int count, int total) {
    QList<int> positions(total);
    for (int i = 0; i < total; ++i)
        positions[i] = i;
    // A partial shuffle: only the first `wanted` places are settled, each by a swap with itself or
    // a later place, so no position comes twice.
    const int wanted = qMin(count, total);
    for (int i = 0; i < wanted; ++i)
        std::swap(positions[i], positions[i + int(rng.bounded(total - i))]);
    positions.resize(wanted);
    return positions;
}

// A moment of the day `daysBack` days before `now`, between 9:00 and 19:00 (never after `now`).
QDateTime schoolHours(QRandomGenerator& rng, const QDateTime& now, int daysBack) {
    // The draw adds 0 to 35,999 seconds to 9:00. For today that can lie ahead of `now`, hence the
    // cut below.
    const QDateTime when(now.date().addDays(-daysBack), QTime(9, 0).addSecs(rng.bounded(10 * 3600)));
    return qMin(when, now);
}

// A moment of the last `days` days, the older the answers the more of them wrong: the student improves.
Answer practiceAnswer(QRandomGenerator& rng, const QDateTime& now, int days) {
    // Goes back 0 to `days` - 1 days; qMax keeps zero days from dividing by zero. With 60 days and
    // an answer 30 days old, the age is 0.5 and the share of wrong answers 0.04 + 0.08 = 0.12.
    const int back = rng.bounded(qMax(days, 1));
    const double age = double(back) / qMax(days, 1); // 0 newest .. 1 oldest
    const double wrongShare = 0.04 + 0.16 * age;
    return {schoolHours(rng, now, back), rng.generateDouble() >= wrongShare};
}

// On equal moments the answer already in the slot stays.
void keepNewest(std::optional<Answer>& slot, const Answer& answer) {
    if (!slot || slot->when < answer.when)
        slot = answer;
}

bool setAnswer(ClientDataSet& archive, const char* dateField, const char* resultField,
               const std::optional<Answer>& answer) {
    if (!answer)
        return true;
    return archive.FieldByName(QLatin1String(dateField)).SetAsDateTime(answer->when) &&
           archive.FieldByName(QLatin1String(resultField)).SetAsBoolean(answer->right);
}

bool failWith(QString* error, const QString& what, const ClientDataSet& dataSet) {
    if (error)
        *error = what + QStringLiteral(": ") + dataSet.ErrorString();
    return false;
}

} // namespace

StudentWorkPlan demoStudentWork() {
    // The values follow the field order of StudentWorkPlan, so a field added or moved there must
    // be matched here and in the full-size plan.
    return {40, 90, 300, 120, 25, 30, 60, 1, QDate(2027, 9, 30)};
}

StudentWorkPlan fullSizeStudentWork() {
    // The null date leaves the permit expiry of the custom record at its initial value.
    return {610, 600, 3000, 1500, 300, 600, 180, 2, QDate()};
}

bool addStudentWork(ClientDataSet& archive, ClientDataSet& history, const StudentWorkPlan& plan, const QDateTime& now,
                    QString* error) {
    QRandomGenerator rng(plan.seed);
    QList<ArchiveQuestion> questions;
    questions.reserve(archive.RecordCount());
    // The index in `questions` is the record's position in this walk. The work list uses the same
    // index, so the archive must keep its order until the answers are written.
    for (archive.First(); !archive.Eof(); archive.Next())
        questions.append({archive.FieldByName(QStringLiteral("IdMaster")).AsInteger(),
                          archive.FieldByName(QStringLiteral("Risposta")).AsBoolean()});
    const int total = int(questions.size());
    // A sheet takes 30 different questions, which a smaller archive could not give.
    if (total < SheetQuestions) {
        if (error)
            *error = QStringLiteral("l'archivio ha meno di %1 domande").arg(SheetQuestions);
        return false;
    }

    QList<RecordWork> work(total);
    for (int p : distinctPositions(rng, plan.normal, total))
        work[p].normal = practiceAnswer(rng, now, plan.answerDays);
    for (int p : distinctPositions(rng, plan.difficult, total))
        work[p].difficult = practiceAnswer(rng, now, plan.answerDays);
    // A doubtful question stays open until it is answered right again: most of them still are.
    for (int p : distinctPositions(rng, plan.doubtful, total)) {
        // The date of the practice answer is kept, while its result is drawn anew: right in two
        // cases out of five.
        Answer doubt = practiceAnswer(rng, now, plan.answerDays);
        doubt.right = rng.bounded(5) < 2;
        work[p].doubtful = doubt;
    }
    for (int p : distinctPositions(rng, plan.review, total))
        keepNewest(work[p].review, practiceAnswer(rng, now, plan.answerDays));

    // The sheets, oldest first, evenly spread over the days in school hours, the newest at `now`.
    QDateTime previous;
    for (int s = 1; s <= plan.sheets; ++s) {
        // 40 sheets over 90 days are 90 / 39, about 2.31 days apart: sheet 1 lies 90 days back,
        // sheet 39 two days, and sheet 40 is at `now`. A single sheet has step 0 and is at `now`
        // too.
        const double step = plan.sheets > 1 ? double(plan.sheetDays) / (plan.sheets - 1) : 0;
        QDateTime when = s < plan.sheets ? schoolHours(rng, now, qRound(step * (plan.sheets - s))) : now;
        // Keeps the dates strictly ascending with the sheet numbers, even when rounding puts two
        // sheets on one day in the wrong order.
        if (previous.isValid() && when <= previous)
            when = previous.addSecs(20 * 60); // two sheets of one day, one after the other
        previous = when;
        // Fewer errors as the student goes on: up to 6 at first, seldom more than 3 at the end.
        const double progress = plan.sheets > 1 ? double(s - 1) / (plan.sheets - 1) : 1.0;
        // The draw is 0 to 6 and its factor falls from 1 to 0.5. Halfway, a draw of 5 becomes 3.75
        // and is cut to 3; on the last sheet a 6 becomes 3.
        const int errors = qMin(MaxSheetErrors, int(rng.bounded(MaxSheetErrors + 1) * (1.0 - 0.5 * progress)));
        // Only a sheet with errors can have an unanswered question, because that question is one
        // of the counted errors.
        const bool oneUnanswered = errors > 0 && rng.bounded(4) == 0;

        TArrDomandeEsame sheet;
        const QList<int> positions = distinctPositions(rng, SheetQuestions, total);
        for (int i = 0; i < SheetQuestions; ++i) {
            const ArchiveQuestion& q = questions[positions[i]];
            // The sheet is filled from index 1 to 30, while the positions count from 0.
            TDomandaEsame& d = sheet[i + 1];
            d.IdMaster = q.idMaster;
            // The wrong ones are the first `errors` positions of a shuffled sheet.
            d.ok = i >= errors;
            const bool unanswered = oneUnanswered && i == 0;
            if (!unanswered) {
                // A right answer repeats the statement's own value and a wrong one gives the
                // opposite: a true statement answered wrongly gets "F", a false one "V". An
                // unanswered question sets no answer here and leaves no trace in the archive's
                // work.
                d.Svolta = (q.risposta == d.ok) ? QStringLiteral("V") : QStringLiteral("F");
                keepNewest(work[positions[i]].exam, {when, d.ok});
                // Sheet answers also count for the error review, where a newer practice answer
                // keeps its place.
                keepNewest(work[positions[i]].review, {when, d.ok});
            }
        }
        // Wrong answers anywhere on the sheet, not only at its first positions.
        for (int i = SheetQuestions; i > 1; --i)
            std::swap(sheet[i], sheet[1 + int(rng.bounded(i))]);
        // The answer list is made after the shuffle, so it holds the final order. Whole entries
        // were swapped, so each question kept its own answer and result. The first call that fails
        // ends the chain, and the message carries the history's error.
        if (!history.Append() || !history.FieldByName(QStringLiteral("TypScheda")).SetAsInteger(1) ||
            !history.FieldByName(QStringLiteral("NumScheda")).SetAsInteger(s) ||
            !history.FieldByName(QStringLiteral("DatScheda")).SetAsDateTime(when) ||
            !history.FieldByName(QStringLiteral("ErrScheda")).SetAsInteger(errors) ||
            !history.FieldByName(QStringLiteral("TotDomande")).SetAsInteger(SheetQuestions) ||
            !history.FieldByName(QStringLiteral("List_IdMaster_Risp_Ok"))
                 .SetAsString(ListIdMasterRispOk(sheet, SheetQuestions)) ||
            !history.Post())
            return failWith(error, QStringLiteral("scheda non aggiunta allo storico"), history);
    }

    int position = 0;
    // The position advances together with the record, also for those skipped by `continue`;
    // otherwise answers would land on the wrong questions.
    for (archive.First(); !archive.Eof(); archive.Next(), ++position) {
        const RecordWork& w = work[position];
        if (!w.any())
            continue;
        // All kinds of answer for a record go into one edit, posted only when every field was
        // accepted.
        if (!archive.Edit() || !setAnswer(archive, "dtNormali", "rsNormali", w.normal) ||
            !setAnswer(archive, "dtDifficili", "rsDifficili", w.difficult) ||
            !setAnswer(archive, "dtEsame", "rsEsame", w.exam) ||
            !setAnswer(archive, "dtDubbie", "rsDubbie", w.doubtful) ||
            !setAnswer(archive, "dtErrori", "rsErrori", w.review) || !archive.Post())
            return failWith(error, QStringLiteral("risposta non registrata nell'archivio"), archive);
    }

    // Starts from the initial custom data of the A/B mode. The sheet counter equals the highest
    // sheet number written above.
    TInfoCustomAllievo info = InfoCustomIniziale(mqAuto);
    info.NumSchedeEsa = plan.sheets;
    if (plan.permitExpiry.isValid())
        info.DtScadenzaFR = QDateTime(plan.permitExpiry, QTime(0, 0));
    if (!ScriviInfoCustom(archive, info))
        return failWith(error, QStringLiteral("dati dell'allievo non registrati"), archive);
    return true;
}

bool writeStudentWork(const QString& root, int student, const StudentWorkPlan& plan, const QDateTime& now,
                      QString* error) {
    const DemoMaster& masterPlan = *demoMasterFor(mqAuto);
    // Student 1 becomes "0001"; a number of more than four digits is kept whole.
    const QString code = QString::number(student).rightJustified(4, QLatin1Char('0'));
    const QString archiveName = root + QStringLiteral("Schede/NQA") + code + QStringLiteral(".RKD");
    const QString historyName = root + QStringLiteral("Schede/STS") + code + QStringLiteral(".RKD");

    ClientDataSet master;
    if (!master.LoadFromFile(root + masterPlan.fileName))
        return failWith(error, root + masterPlan.fileName, master);
    QuizSession builder;
    // The engine builds the archive file from the master, and it is then loaded again to be
    // filled. This way its records have the layout of the engine's own archives.
    if (!builder.MakeDataSet(archiveName, &master, true)) {
        if (error)
            *error = QStringLiteral("archivio dell'allievo non creato: ") + archiveName;
        return false;
    }
    ClientDataSet archive;
    if (!archive.LoadFromFile(archiveName))
        return failWith(error, archiveName, archive);
    ClientDataSet history;
    // The fields must be defined before the data set is created from them.
    DefineStoricoSchedeFields(history);
    if (!history.CreateDataSet())
        return failWith(error, historyName, history);
    if (!addStudentWork(archive, history, plan, now, error))
        return false;
    // Answers and sheets reach the disk only here, after all of them were accepted. The history is
    // not saved when saving the archive fails.
    return SaveStudentDataSet(archive, archiveName, error) && SaveStudentDataSet(history, historyName, error);
}

} // namespace demo

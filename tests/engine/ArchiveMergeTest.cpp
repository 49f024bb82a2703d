// Pending work brought into a student's files as another station left them.
#include "engine/ArchiveMerge.h"
#include "dataset/ClientDataSet.h"
#include "engine/ArchiveLayout.h"

#include <gtest/gtest.h>

namespace {

// The tests derive earlier and later moments from this one with addSecs and addDays.
const QDateTime At9(QDate(2026, 12, 15), QTime(9, 0));

// An archive and a sheet history held in memory, built with the real field layouts. Each case
// makes its own pair, so no case sees the changes of another.
struct Files {
    ClientDataSet archive;
    ClientDataSet history;

    // Records nRec 1..3 holding statements 101..103; counter `counter`; sheets numbered `numbers`.
    Files(const QString& counter, const QList<int>& numbers) {
        // The fields must be defined before CreateDataSet. nRec is not written below, yet cell and
        // set find the records by it, so the numbering comes with the layout.
        DefineArchivioAllievoFields(archive);
        archive.CreateDataSet();
        for (int n = 1; n <= 3; ++n) {
            archive.Append();
            archive.FieldByName("IdMaster").SetAsInteger(100 + n);
            // The exam sheet counter is the Data cell of record 1; in the other records Data is an
            // ordinary cell.
            if (n == 1)
                archive.FieldByName("Data").SetAsString(counter);
            archive.Post();
        }
        DefineStoricoSchedeFields(history);
        history.CreateDataSet();
        for (int number : numbers) {
            history.Append();
            history.FieldByName("NumScheda").SetAsInteger(number);
            // Sheet 1 is dated one day before At9 and sheet 4 four days before. None shares a date
            // with the pending sheets, so an equal number does not make two sheets the same.
            history.FieldByName("DatScheda").SetAsDateTime(At9.addDays(-number));
            history.Post();
        }
    }
    QVariant cell(int nRec, const char* field) {
        archive.Locate("nRec", nRec);
        return archive.FieldByName(field).Value();
    }
    void set(int nRec, const char* field, const QVariant& value) {
        // Moves the archive to the record, so nRec must be one of those built above.
        archive.Locate("nRec", nRec);
        archive.FieldByName(field).SetValue(value);
        archive.Post();
    }
};

// An invalid date stands for an answer that was emptied here; the result is still sent along with
// it.
PendingWork::Record answer(int nRec, int idMaster, const QVariant& when, bool right) {
    return {nRec, idMaster, {{"dtNormali", when}, {"rsNormali", right}}};
}

TEST(ArchiveMerge, AnAnswerReplacesTheArchivesOnlyWhenNotOlder) {
    struct Case {
        const char* what;
        QVariant archived; // the date another station left
        QVariant ours;
        bool written;
    };
    // Equal dates count as not older, so the work is written again. An empty date loses to a dated
    // answer when it is in the archive, but wins when it comes from the work, because that is a
    // reset.
    const Case cases[] = {
        {"never answered there", QVariant(), At9, true},   {"answered there earlier", At9.addSecs(-60), At9, true},
        {"the same answer again", At9, At9, true},         {"answered there later", At9.addSecs(60), At9, false},
        {"emptied here (a reset)", At9, QVariant(), true},
    };
    for (const Case& c : cases) {
        Files files(QStringLiteral("0"), {});
        files.set(2, "dtNormali", c.archived);
        // The archive says wrong and the work says right, so this cell shows whose answer stands
        // in the end.
        files.set(2, "rsNormali", false);
        PendingWork work;
        work.records = {answer(2, 102, c.ours, true)};
        const MergeReport report = applyPendingWork(work, files.archive, nullptr);
        EXPECT_EQ(files.cell(2, "dtNormali"), c.written ? c.ours : c.archived) << c.what;
        EXPECT_EQ(files.cell(2, "rsNormali").toBool(), c.written) << c.what << ": an answer goes whole";
        // With 9:01 in the archive and 9:00 in the work, the archive's answer stays and is counted
        // once as newer.
        EXPECT_EQ(report.newerAnswersKept, c.written ? 0 : 1) << c.what;
    }
}

TEST(ArchiveMerge, ARecordHoldingAnotherStatementTakesNothingAndOtherCellsTakeTheWorks) {
    Files files(QStringLiteral("5"), {});
    PendingWork work;
    work.records = {answer(1, 999, At9, true), // a rebuilt archive
                    {3, 103, {{"Data", QStringLiteral("2")}, {"Info", QStringLiteral("Rossi")}}},
                    answer(4, 104, At9, true)}; // no such record
    const MergeReport report = applyPendingWork(work, files.archive, nullptr);
    // Record 1 holds statement 101 and not 999, and there is no record 4, which makes two. Only
    // record 3 matches, and both its cells are written.
    EXPECT_EQ(report.recordsElsewhere, 2);
    EXPECT_TRUE(files.cell(1, "dtNormali").isNull());
    EXPECT_EQ(files.cell(3, "Data").toString(), QStringLiteral("2"));
    EXPECT_EQ(files.cell(3, "Info").toString(), QStringLiteral("Rossi"));
}

TEST(ArchiveMerge, TheExamSheetCounterOnlyGrows) {
    // Against an archived 5, a pending 3 is lower and is passed over, 9 is higher and is taken,
    // and "x" is no number, so 5 stays.
    for (const auto& [ours, expected] : {std::pair{"3", "5"}, std::pair{"9", "9"}, std::pair{"x", "5"}}) {
        Files files(QStringLiteral("5"), {});
        PendingWork work;
        work.records = {{1, 101, {{"Data", QString::fromLatin1(ours)}}}};
        applyPendingWork(work, files.archive, nullptr);
        EXPECT_EQ(files.cell(1, "Data").toString(), QString::fromLatin1(expected)) << ours;
    }
}

TEST(ArchiveMerge, SheetsFollowEveryNumberAndArriveOnce) {
    // Sheets numbered 4 and 5 by the session; the history holds 1 to 4 (another station's 4) and
    // its counter is behind (its save lost), level, or ahead (a number another station holds for
    // a sheet still on its way).
    struct Case {
        const char* counter;
        int first;
        int second;
    };
    // New numbers start after the larger of the counter and the last sheet in the history.
    // Counters 2 and 4 both give way to sheet 4, hence 5 and 6; counter 7 is ahead of it, hence 8
    // and 9.
    for (const Case& c : {Case{"2", 5, 6}, Case{"4", 5, 6}, Case{"7", 8, 9}}) {
        Files files(QString::fromLatin1(c.counter), {1, 2, 3, 4});
        PendingWork work;
        // The numbers 4 and 5 given by the session are not kept; both sheets are numbered afresh
        // as they are added.
        work.sheets = {{{"TypScheda", 1}, {"NumScheda", 4}, {"DatScheda", At9}, {"ErrScheda", 2}, {"TotDomande", 30}},
                       {{"TypScheda", 1}, {"NumScheda", 5}, {"DatScheda", At9.addSecs(900)}, {"ErrScheda", 0}}};
        MergeReport report = applyPendingWork(work, files.archive, &files.history);
        EXPECT_EQ(report.sheetsAdded, 2);
        EXPECT_EQ(report.lastSheetNumber, c.second) << c.counter;
        files.history.Last();
        EXPECT_EQ(files.history.FieldByName("NumScheda").AsInteger(), c.second) << c.counter;
        files.history.Prior();
        EXPECT_EQ(files.history.FieldByName("NumScheda").AsInteger(), c.first) << c.counter;
        // The two errors identify the first pending sheet, so the sheets go in with their order
        // kept.
        EXPECT_EQ(files.history.FieldByName("ErrScheda").AsInteger(), 2);
        // The counter moves up to the last number given out, so the next sheet follows on from it.
        EXPECT_EQ(files.cell(1, "Data").toString(), QString::number(c.second)) << c.counter;

        // Applying the same work twice must change nothing. The sheets are recognised although
        // they now carry other numbers than in the work, so the number cannot be what identifies
        // them.
        report = applyPendingWork(work, files.archive, &files.history);
        EXPECT_EQ(report.sheetsAdded, 0);
        EXPECT_EQ(report.sheetsAlreadyThere, 2);
        EXPECT_FALSE(report.archiveChanged());
        // Four sheets from the start and two added once.
        EXPECT_EQ(files.history.RecordCount(), 6);
    }
}

TEST(PendingWorkJson, WhatIsKeptReadsBackAndAnythingElseIsRefused) {
    PendingWork work;
    work.archive = QStringLiteral("/scuola/Schede/NQA0001.RKD");
    work.history = QStringLiteral("/scuola/Schede/STS0001.RKD");
    // The 7 milliseconds, the accented letters and the empty date must all survive the trip
    // through the text, since the cells are compared for equality below.
    work.records = {answer(2, 102, QDateTime(QDate(2026, 3, 29), QTime(10, 30, 5, 7)), true),
                    {1, 101, {{"Info", QStringLiteral("Ségolène")}, {"dtEsame", QVariant()}}}};
    work.sheets = {
        {{"TypScheda", 1}, {"NumScheda", 3}, {"DatScheda", At9}, {"List_IdMaster_Risp_Ok", "[01_0057_V_V]"}}};
    QString error;
    const std::optional<PendingWork> back = PendingWork::fromJson(work.toJson(), &error);
    ASSERT_TRUE(back) << error.toStdString();
    EXPECT_EQ(back->archive, work.archive);
    // The records are reached by index next, so a wrong count has to stop the test here.
    ASSERT_EQ(back->records.size(), 2);
    EXPECT_EQ(back->records[0].cells, work.records[0].cells);
    EXPECT_EQ(back->records[1].cells, work.records[1].cells);
    EXPECT_EQ(back->sheets, work.sheets);

    QByteArray json = work.toJson();
    // Each pair spoils one thing: the format number, a text in place of a boolean, an unknown
    // field, two records with the same nRec, a fraction where a whole number belongs, and a
    // missing key.
    for (const auto& [from, to] :
         {std::pair{"\"formato\": 1", "\"formato\": 2"}, std::pair{"\"rsNormali\": true", "\"rsNormali\": \"si\""},
          std::pair{"\"Info\"", "\"Sconosciuto\""}, std::pair{"\"nRec\": 2", "\"nRec\": 1"},
          std::pair{"\"TypScheda\": 1", "\"TypScheda\": 1.5"}, std::pair{"\"archivio\"", "\"altro\""}}) {
        QByteArray changed = json;
        changed.replace(from, to);
        // Makes sure the text to be replaced was really there. Otherwise the intact JSON would go
        // to fromJson and the case would test nothing.
        ASSERT_NE(changed, json) << from;
        EXPECT_FALSE(PendingWork::fromJson(changed, &error)) << from;
        EXPECT_FALSE(error.isEmpty());
    }
    // Empty input, an array instead of an object, a text cut in half and thousands of unclosed
    // braces are refused as well.
    for (const QByteArray& bytes : {QByteArray(), QByteArray("[]"), json.left(json.size() / 2), QByteArray(4096, '{')})
        EXPECT_FALSE(PendingWork::fromJson(bytes, &error));
}

} // namespace

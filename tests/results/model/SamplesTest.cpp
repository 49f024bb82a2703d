/*
 * Tests how answers and exam sheets become the samples of the charts. Answers of one kind are
 * taken from the threshold on, put in time order and cut into groups of a given size, one sample
 * per group. Exam sheets are read from the history by date, one sample each, and copied to a
 * second array when the history has the fields for it. Both arrays count from 1 and hold at most
 * 610 entries. The tests store records out of order or in excess to show which entries survive.
 */
#include "ResultsFixture.h"

#include "results/model/ResultSamples.h"

#include <algorithm>
#include <random>

namespace {

class SamplesTest : public ResultsTest {
protected:
    const QDateTime threshold{QDate(2026, 3, 1), QTime(8, 0)};
};

// 5 answers before the threshold and 95 after it, stored out of time order; the group of answers
// 1-30 holds 4 wrong ones and one without a result, that of 31-60 none, that of 61-90 one.
TEST_F(SamplesTest, AnswersSinceTheThresholdGroupInTimeOrderAndTheShortLastGroupIsDropped) {
    // The date field, result field, extracting function and target array travel together, so the
    // same body checks normal and difficult answers.
    struct Kind {
        const char* dateField;
        const char* resultField;
        bool (*extract)(ClientDataSet*, int, const QDateTime&, TCampioniRisultati&);
        TArrCampioni<TCampione> TCampioniRisultati::*samples;
        char letter;
    };
    for (const Kind& kind :
         {Kind{"dtNormali", "rsNormali", EstraiArrMedieNormali, &TCampioniRisultati::ArrMedieNormali, 'N'},
          Kind{"dtDifficili", "rsDifficili", EstraiArrMedieDifficili, &TCampioniRisultati::ArrMedieDifficili, 'D'}}) {
        SCOPED_TRACE(kind.dateField);
        ClientDataSet archive;
        newArchive(archive);
        QList<int> order;
        for (int i = -5; i < 95; ++i)
            order.append(i);
        // The fixed seed repeats the same shuffle on each run, so a failure can be reproduced.
        std::shuffle(order.begin(), order.end(), std::mt19937(7));
        for (int i : order) {
            archive.Append();
            archive.FieldByName(QLatin1String(kind.dateField)).SetAsDateTime(threshold.addSecs(60LL * i));
            // Minutes 0 to 3 are wrong in the first group and minute 70 in the third. The five
            // answers before the threshold are wrong as well, so taking them in would shift the
            // groups and change the errors.
            const bool wrong = (i >= 0 && i < 4) || i == 70 || i < 0;
            // Minute 10 has a date but no result. It takes its place in the first group and is not
            // counted as an error.
            if (i != 10)
                archive.FieldByName(QLatin1String(kind.resultField)).SetAsBoolean(!wrong);
            archive.Post();
        }
        // With no date these records belong to no group and must not move the others.
        for (int i = 0; i < 3; ++i) { // never answered in the kind
            archive.Append();
            archive.Post();
        }
        // Extraction needs time order, so this other index shows whether the caller's order is put
        // back.
        archive.AddIndex(QStringLiteral("perId"), QStringLiteral("IdMaster"));
        archive.SetIndexName(QStringLiteral("perId"));

        TCampioniRisultati samples;
        ASSERT_TRUE(kind.extract(&archive, 30, threshold, samples));
        const TArrCampioni<TCampione>& got = samples.*kind.samples;
        // The 95 answers fill three groups of 30, and the remaining five give no sample.
        EXPECT_EQ(got.inUso(), 3);
        const int errors[] = {4, 0, 1};
        for (int g = 1; g <= 3; ++g) {
            EXPECT_EQ(got[g].sIdsch, QString(QLatin1Char(kind.letter)) + QStringLiteral("00%1").arg(g));
            // Group 1 covers minutes 0 to 29 and is timed at 29, group 2 at 59 and group 3 at 89.
            EXPECT_EQ(got[g].Quando, threshold.addSecs(60LL * (30 * g - 1))) << "timed at its last answer";
            EXPECT_EQ(got[g].Errate, errors[g - 1]);
        }
        EXPECT_EQ(archive.IndexName(), "perId") << "the archive keeps its order";
    }
}

TEST_F(SamplesTest, GroupingNeedsAnOpenArchiveAndStopsStoringAt610Groups) {
    TCampioniRisultati samples;
    EXPECT_FALSE(EstraiArrMedieNormali(nullptr, 30, QDateTime(), samples));
    ClientDataSet closed;
    EXPECT_FALSE(EstraiArrMedieNormali(&closed, 30, QDateTime(), samples));

    ClientDataSet archive;
    newArchive(archive);
    for (int i = 0; i < 620; ++i) {
        archive.Append();
        archive.FieldByName(QStringLiteral("dtNormali")).SetAsDateTime(threshold.addSecs(i));
        archive.Post();
    }
    // With a group size of 1 each of the 620 answers is a group. The array fills up at N610 and
    // the later ones are dropped, so here the oldest groups are kept, unlike the exam sheets
    // below.
    ASSERT_TRUE(EstraiArrMedieNormali(&archive, 1, threshold, samples));
    EXPECT_EQ(samples.ArrMedieNormali.inUso(), MaxCampioni);
    EXPECT_EQ(samples.ArrMedieNormali[MaxCampioni].sIdsch, "N610");
}

TEST_F(SamplesTest, HistoryOfMoreThan610SheetsLoadsTheNewest610NumberedByTheirPlace) {
    ClientDataSet history;
    newHistory(history);
    // Appended newest first: the history is read in date order all the same.
    for (int k = 615; k >= 1; --k)
        addSheet(history, threshold.addDays(k), k % 5, 30, QStringLiteral("[01_%1_V_V]").arg(k, 4, 10, QChar('0')));
    TCampioniRisultati samples;
    // A start value that no count can have shows that the function really sets the number.
    int failed = -1;
    EXPECT_EQ(ReadSkEsameDaStorico(&history, mqAuto, failed, samples), 615);
    EXPECT_EQ(samples.ArrMedieEsame.inUso(), 610);
    // Of 615 sheets the oldest 5 are skipped, so slot 1 holds sheet 6. The name gives the place in
    // the full history, not the slot.
    EXPECT_EQ(samples.ArrMedieEsame[1].sIdsch, "E006");
    EXPECT_EQ(samples.ArrMedieEsame[610].sIdsch, "E615");
    EXPECT_EQ(samples.ArrMedieEsame[610].Quando, threshold.addDays(615)) << "the newest sheet is loaded";
    EXPECT_EQ(samples.ArrStoricoEsame[610].List_IdMaster_Risp_Ok, "[01_0615_V_V]");
    EXPECT_EQ(samples.ArrStoricoEsame[610].TotDomande, 30);
    // One sheet in five has 4 errors, and 610 / 5 = 122. Sheet 4 is among those skipped and does
    // not count, although the return value is still the full 615.
    EXPECT_EQ(failed, 122) << "sheets 6..615 with 4 errors, over the 3 an A/B sheet allows";
    EXPECT_TRUE(samples.StoricoEsameAbilitato);
    EXPECT_EQ(history.IndexFieldNames(), "DatScheda");
}

TEST_F(SamplesTest, AnAOrBSheetWithThreeErrorsPassesAndOneWithFourFails) {
    ClientDataSet history;
    newHistory(history);
    const int errors[] = {0, 3, 4, 6, 3};
    for (int i = 0; i < 5; ++i)
        addSheet(history, threshold.addDays(i), errors[i]);
    TCampioniRisultati samples;
    int failed = 0;
    EXPECT_EQ(ReadSkEsameDaStorico(&history, mqAuto, failed, samples), 5);
    EXPECT_EQ(failed, 2);
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(samples.ArrMedieEsame[k].sIdsch, QStringLiteral("E00%1").arg(k));
        EXPECT_EQ(samples.ArrMedieEsame[k].Errate, errors[k - 1]);
    }
}

TEST_F(SamplesTest, AnOlderHistoryLayoutFillsTheSamplesButNotTheArchivedSheets) {
    ClientDataSet history;
    // TotDomande and List_IdMaster_Risp_Ok are missing from this layout. Only DatScheda begins
    // with D, so it alone becomes a date field.
    for (const char* name : {"RecScheda", "TypScheda", "NumScheda", "DatScheda", "ErrScheda"})
        history.AddFieldDef(QLatin1String(name), name[0] == 'D' ? FieldKind::DateTime : FieldKind::Integer);
    ASSERT_TRUE(history.CreateDataSet());
    for (int i = 0; i < 3; ++i) {
        history.Append();
        history.FieldByName(QStringLiteral("DatScheda")).SetAsDateTime(threshold.addDays(i));
        history.FieldByName(QStringLiteral("ErrScheda")).SetAsInteger(i);
        history.Post();
    }
    TCampioniRisultati samples;
    // The array must be emptied even when this history cannot fill it, or the old sheet would
    // appear beside the new samples.
    samples.ArrStoricoEsame[1].sIdsch = QStringLiteral("E999"); // left over from another student
    int failed = 0;
    EXPECT_EQ(ReadSkEsameDaStorico(&history, mqAuto, failed, samples), 3);
    EXPECT_EQ(samples.ArrMedieEsame.inUso(), 3);
    EXPECT_EQ(samples.ArrStoricoEsame.inUso(), 0);
    EXPECT_FALSE(samples.StoricoEsameAbilitato);

    ClientDataSet closed;
    EXPECT_EQ(ReadSkEsameDaStorico(&closed, mqAuto, failed, samples), 0);
    EXPECT_EQ(ReadSkEsameDaStorico(nullptr, mqAuto, failed, samples), 0);
    EXPECT_FALSE(samples.StoricoEsameAbilitato);
}

} // namespace

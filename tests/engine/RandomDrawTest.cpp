/*
 * Checks that drawing a random statement from a record view is even, skips answered and excluded
 * records, and returns 0 when there is nothing to draw. The tests build ten records in memory,
 * then narrow the view with a range or mark records as answered before drawing. The drawer
 * remembers its last result in UltimoRandom, so draws made through the same drawer are not
 * independent of each other.
 */
#include "SelectionFixture.h"

#include <QCoreApplication>
#include <QHash>
#include <QTimer>

namespace {

class RandomDrawTest : public SelectionTest {
protected:
    // Ten records, IdMaster 1..10, all in chapter "01" and Blocco "01000id".
    static std::unique_ptr<ClientDataSet> tenRecords() {
        QList<demo::DemoStatement> statements;
        for (int id = 1; id <= 10; ++id) {
            demo::DemoStatement s;
            s.id = id;
            s.capitolo = "01";
            // Five digits padded with zeros follow the chapter, so id 7 gives "0100007". drawOnce
            // builds the same string for its check, so the two formats must change together.
            s.blocco = QStringLiteral("01%1").arg(id, 5, 10, QLatin1Char('0'));
            statements << s;
        }
        auto archive = archiveOf(statements);
        archive->SetFiltered(false);
        return archive;
    }

    int drawOnce(ClientDataSet& archive, TTipoSequenza kind, bool anyDone = false, int excluded = 0) {
        // -1 and "x" are values no draw can return, so outputs left untouched fail the checks
        // below. When nothing is drawn, nRec must be 0 and the Blocco empty.
        int nRec = -1;
        QString blocco = "x";
        const int id = draw.IndiceDomandaRandom(archive, kind, anyDone, excluded, nRec, blocco);
        EXPECT_EQ(nRec, id) << "archive records are numbered as the statements";
        EXPECT_EQ(blocco, id ? QStringLiteral("01%1").arg(id, 5, 10, QLatin1Char('0')) : QString());
        return id;
    }
};

TEST_F(RandomDrawTest, TenThousandDrawsReachEveryRecordEvenly) {
    auto archive = tenRecords();
    QHash<int, int> hits;
    // An even draw gives each record about 1000 hits with a standard deviation near 30, so the
    // limits of 700 and 1300 leave ample room for chance and still catch a record with double
    // weight.
    for (int i = 0; i < 10000; ++i)
        ++hits[drawOnce(*archive, tsNormale)];
    ASSERT_EQ(hits.size(), 10);
    for (int id = 1; id <= 10; ++id) {
        EXPECT_GT(hits[id], 700) << id;
        EXPECT_LT(hits[id], 1300) << id << ": the last record of the view has no extra weight";
    }
}

TEST_F(RandomDrawTest, ExamDrawsSkipAnsweredStatementsUnlessAskedTo) {
    auto archive = tenRecords();
    markExamDone(*archive, [](ClientDataSet& r) { return r.FieldByName("IdMaster").AsInteger() > 5; });
    for (int i = 0; i < 2000; ++i)
        ASSERT_LE(drawOnce(*archive, tsEsame), 5);
    // The loop stops at the first answered statement. Half of the records are answered, so 200
    // draws without one would mean that they are still skipped.
    bool answeredDrawn = false;
    for (int i = 0; i < 200 && !answeredDrawn; ++i)
        answeredDrawn = drawOnce(*archive, tsEsame, true) > 5;
    EXPECT_TRUE(answeredDrawn);
}

TEST_F(RandomDrawTest, SmallViews) {
    auto archive = tenRecords();
    archive->SetIndexFieldNames("IdMaster");
    struct Case {
        int from, to; // range of IdMaster in the view
        int excluded;
        int expected; // 0: any of the view
    };
    // A view of one record returns it even when it is the excluded one. With two records the
    // exclusion decides: leaving out 3 gives 4, and leaving out 4 gives 3.
    for (const Case& c : {Case{4, 4, 4, 4}, Case{3, 4, 3, 4}, Case{3, 4, 4, 3}}) {
        archive->SetRange({c.from}, {c.to});
        for (int i = 0; i < 50; ++i) {
            draw.UltimoRandom = c.expected; // the last drawn does not block a view this small
            EXPECT_EQ(drawOnce(*archive, tsEsame, false, c.excluded), c.expected) << c.from << "-" << c.to;
        }
    }
    // Both records answered: the exclusion still holds, the last record tried is taken.
    markExamDone(*archive, [](ClientDataSet&) { return true; });
    // Index and range are set again so that the draw sees records 3 and 4 alone, whatever the
    // marking did to the view.
    archive->SetIndexFieldNames("IdMaster");
    archive->SetRange({3}, {4});
    EXPECT_NE(drawOnce(*archive, tsEsame, false, 0), 0);
}

TEST_F(RandomDrawTest, NothingToDrawIsNoQuestion) {
    auto archive = tenRecords();
    // A marker value: none of the failed draws below may overwrite the last successful one, which
    // is checked after them.
    draw.UltimoRandom = 7;
    archive->SetIndexFieldNames("IdMaster");
    archive->SetRange({99}, {99});
    EXPECT_EQ(drawOnce(*archive, tsEsame), 0) << "an empty view";
    archive->CancelRange();
    EXPECT_EQ(drawOnce(*archive, tsNulla), 0) << "a kind without answers of its own";
    archive->Close();
    EXPECT_EQ(drawOnce(*archive, tsEsame), 0) << "a closed archive";
    EXPECT_EQ(draw.UltimoRandom, 7);
    EXPECT_TRUE(boxes.shownDialogs().isEmpty());

    // With StatoDebug at 1 an empty view also raises a message, while the failures above stayed
    // silent. A second archive is needed because the first has been closed.
    StatoDebug = 1;
    auto other = tenRecords();
    other->SetIndexFieldNames("IdMaster");
    other->SetRange({99}, {99});
    drawOnce(*other, tsEsame);
    EXPECT_EQ(boxes.shownTexts(), QStringList{"Impossibile generare un indice di domanda:\nrecords insufficienti."});
}

// A caller that keeps no Blocco gets the draws of one that does, from the same seed.
TEST_F(RandomDrawTest, WithoutTheBloccoTheSameDraws) {
    auto archive = tenRecords();
    // Each drawer has its own source with the same seed. Sharing one source would make each drawer
    // use up numbers meant for the other, and the results would differ.
    SeededRandomSource seed{11};
    SeededRandomSource sameSeed{11};
    RandomDraw withBlocco{seed};
    RandomDraw without{sameSeed};
    for (int i = 0; i < 50; ++i) {
        int nRec = 0;
        int nRecWithout = 0;
        QString blocco;
        const TTipoSequenza kind = i % 2 ? tsNormale : tsEsame;
        const int id = withBlocco.IndiceDomandaRandom(*archive, kind, false, i % 10, nRec, blocco);
        EXPECT_EQ(without.IndiceDomandaRandom(*archive, kind, false, i % 10, nRecWithout), id);
        EXPECT_EQ(nRecWithout, nRec);
        EXPECT_EQ(without.UltimoRandom, id);
    }
}

// One drawer over archives of two layouts in turn reads each through its own fields.
TEST_F(RandomDrawTest, ArchivesOfTwoLayoutsInTurn) {
    auto usual = tenRecords();
    ClientDataSet other;
    // The fields stand in an order of their own and nRec is numbered by the archive: ids 21 to 23
    // get nRec 1 to 3, hence the check against id - 20. A drawer that kept the fields of the
    // previous archive would read the wrong data here.
    other.AddFieldDef("Blocco", FieldKind::String, 7);
    other.AddFieldDef("nRec", FieldKind::AutoInc);
    other.AddFieldDef("dtEsame", FieldKind::DateTime);
    other.AddFieldDef("IdMaster", FieldKind::Integer);
    ASSERT_TRUE(other.CreateDataSet());
    for (int id = 21; id <= 23; ++id) {
        other.Append();
        other.FieldByName("IdMaster").SetAsInteger(id);
        other.FieldByName("Blocco").SetAsString("B" + QString::number(id));
        if (id == 22)
            other.FieldByName("dtEsame").SetAsDateTime(someDay());
        ASSERT_TRUE(other.Post());
    }
    for (int i = 0; i < 40; ++i) {
        EXPECT_LE(drawOnce(*usual, tsEsame), 10);
        int nRec = 0;
        QString blocco;
        const int id = draw.IndiceDomandaRandom(other, tsEsame, false, 0, nRec, blocco);
        EXPECT_TRUE(id == 21 || id == 23) << id << ": 22 is answered";
        EXPECT_EQ(nRec, id - 20);
        EXPECT_EQ(blocco, "B" + QString::number(id));
    }
}

// A draw that let events run would let clicks and timers of the open windows act in the middle
// of a sheet being composed.
TEST_F(RandomDrawTest, DrawingLetsNoEventRun) {
    auto archive = tenRecords();
    markExamDone(*archive, [](ClientDataSet&) { return true; }); // every try fails: all 501 are made
    bool ran = false;
    // A timer of zero delay fires as soon as events are processed, so a draw that pumped the event
    // loop would set the flag. The processEvents call afterwards proves that the timer was armed.
    QTimer::singleShot(0, [&ran] { ran = true; });
    drawOnce(*archive, tsEsame);
    EXPECT_FALSE(ran);
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran);
}

} // namespace

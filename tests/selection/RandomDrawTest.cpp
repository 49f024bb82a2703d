/*
 * Tests the random draw of a question and the repair of sheets in which a question appears twice.
 * A draw picks from the archive's current view, so the tests narrow that view with ranges and mark
 * records as answered to control what can come out. The repair functions work on a sheet already
 * filled, replace repeats in place and raise a counter passed by reference. The draw object
 * remembers the last question drawn, and some tests set that memory by hand.
 */
#include "SelectionFixture.h"

#include <QHash>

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
            s.blocco = QStringLiteral("01%1").arg(id, 5, 10, QLatin1Char('0'));
            statements << s;
        }
        auto archive = archiveOf(statements);
        archive->SetFiltered(false);
        return archive;
    }

    int drawOnce(ClientDataSet& archive, TTipoSequenza kind, bool anyDone = false, int excluded = 0) {
        // Both outputs start with values that cannot be right, so a draw that leaves them
        // untouched fails. When nothing is drawn the number must be 0 and the Blocco empty.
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
    for (int i = 0; i < 10000; ++i)
        ++hits[drawOnce(*archive, tsNormale)];
    // Exactly ten keys also means that no draw came back as 0.
    ASSERT_EQ(hits.size(), 10);
    for (int id = 1; id <= 10; ++id) {
        // About 1000 hits per record are expected. A record with double weight would come near
        // 1800, well outside the limits.
        EXPECT_GT(hits[id], 700) << id;
        EXPECT_LT(hits[id], 1300) << id << ": the last record of the view has no extra weight";
    }
}

TEST_F(RandomDrawTest, ExamDrawsSkipAnsweredStatementsUnlessAskedTo) {
    auto archive = tenRecords();
    markExamDone(*archive, [](ClientDataSet& r) { return r.FieldByName("IdMaster").AsInteger() > 5; });
    for (int i = 0; i < 2000; ++i)
        ASSERT_LE(drawOnce(*archive, tsEsame), 5);
    bool answeredDrawn = false;
    // Half of the records are answered ones, so 200 draws without any of them would be practically
    // impossible. The loop stops at the first.
    for (int i = 0; i < 200 && !answeredDrawn; ++i)
        answeredDrawn = drawOnce(*archive, tsEsame, true) > 5;
    EXPECT_TRUE(answeredDrawn);
}

TEST_F(RandomDrawTest, SmallViews) {
    auto archive = tenRecords();
    // The range applies to the fields of the current index, so the IdMaster order must be set
    // before it.
    archive->SetIndexFieldNames("IdMaster");
    struct Case {
        int from, to; // range of IdMaster in the view
        int excluded;
        int expected; // 0: any of the view
    };
    // With record 4 alone in the view it is returned even though it is excluded. With two records
    // the exclusion holds and the other one must come out each time.
    for (const Case& c : {Case{4, 4, 4, 4}, Case{3, 4, 3, 4}, Case{3, 4, 4, 3}}) {
        archive->SetRange({c.from}, {c.to});
        for (int i = 0; i < 50; ++i) {
            draw.UltimoRandom = c.expected; // the last drawn does not block a view this small
            EXPECT_EQ(drawOnce(*archive, tsEsame, false, c.excluded), c.expected) << c.from << "-" << c.to;
        }
    }
    // Both records answered: the exclusion still holds, the last record tried is taken.
    markExamDone(*archive, [](ClientDataSet&) { return true; });
    archive->SetIndexFieldNames("IdMaster");
    archive->SetRange({3}, {4});
    // Either record would do, so the test only asks that answered records still give a question.
    EXPECT_NE(drawOnce(*archive, tsEsame, false, 0), 0);
}

TEST_F(RandomDrawTest, NothingToDrawIsNoQuestion) {
    auto archive = tenRecords();
    draw.UltimoRandom = 7;
    archive->SetIndexFieldNames("IdMaster");
    archive->SetRange({99}, {99});
    EXPECT_EQ(drawOnce(*archive, tsEsame), 0) << "an empty view";
    // The ten records are back in view, so the 0 that follows comes from the kind and not from an
    // empty view.
    archive->CancelRange();
    EXPECT_EQ(drawOnce(*archive, tsNulla), 0) << "a kind without answers of its own";
    archive->Close();
    EXPECT_EQ(drawOnce(*archive, tsEsame), 0) << "a closed archive";
    // Failed draws leave the remembered question as it was, and outside the debug state they show
    // no message.
    EXPECT_EQ(draw.UltimoRandom, 7);
    EXPECT_TRUE(boxes.shownDialogs().isEmpty());

    StatoDebug = 1;
    // The first archive is closed by now, so the message about too few records is provoked on a
    // new one with an empty range.
    auto other = tenRecords();
    other->SetIndexFieldNames("IdMaster");
    other->SetRange({99}, {99});
    drawOnce(*other, tsEsame);
    EXPECT_EQ(boxes.shownTexts(), QStringList{"Impossibile generare un indice di domanda:\nrecords insufficienti."});
}

// Moped groups: positions 1..3 hold chapter 01, Blocco "0100001" with statements 1, 2, 3.
class MopedRepairTest : public RandomDrawTest {
protected:
    void SetUp() override {
        RandomDrawTest::SetUp();
        ModoQuiz = mqCig;
        ArrCapitoliEsame_CG = QStringList(30, "01");
        QList<demo::DemoStatement> statements;
        // Statements 1 to 3 share a Blocco and statement 4 has one to itself, which gives one
        // group with replacements and one without.
        for (int id = 1; id <= 4; ++id) {
            demo::DemoStatement s;
            s.id = id;
            s.capitolo = "01";
            s.blocco = id <= 3 ? "0100001" : "0100002";
            statements << s;
        }
        archive = archiveOf(statements);
    }
    void place(int position, int id) {
        // The record number equals the statement id, as in the archive built above, so the test
        // can also check the number of the replacement.
        sheet()[position] = TDomandaEsame{id, {}, id <= 3 ? "0100001" : "0100002", id, false};
    }
    std::unique_ptr<ClientDataSet> archive;
};

TEST_F(MopedRepairTest, RepeatInAGroupIsReplacedFromItsBlocco) {
    place(1, 2);
    place(2, 1);
    int l = 5;
    // Statement 1 is not yet in the group, so nothing changes and the counter stays at 5.
    EXPECT_FALSE(draw.EliminaDoppieEventualiCig(*archive, sheet(), 2, l)) << "new in its group";
    EXPECT_EQ(l, 5);
    EXPECT_EQ(sheet()[2].IdMaster, 1);

    // Position 3 repeats the statement of position 1. With 1 and 2 taken, only 3 is left in the
    // Blocco, so the result is certain although the draw is random.
    place(3, 2);
    EXPECT_TRUE(draw.EliminaDoppieEventualiCig(*archive, sheet(), 3, l));
    EXPECT_EQ(l, 6);
    EXPECT_EQ(sheet()[3].IdMaster, 3);
    EXPECT_EQ(sheet()[3].nRecAl, 3);
    EXPECT_EQ(sheet()[3].Blocco, "0100001");
}

TEST_F(MopedRepairTest, BloccoOfOneStatementKeepsTheRepeat) {
    place(1, 4);
    place(2, 4);
    int l = 0;
    // No other statement exists to take its place, so the repeat stays. The call still returns
    // true and counts one repair.
    EXPECT_TRUE(draw.EliminaDoppieEventualiCig(*archive, sheet(), 2, l));
    EXPECT_EQ(sheet()[2].IdMaster, 4);
    EXPECT_EQ(l, 1);
}

TEST_F(RandomDrawTest, CapBRepeatedGroupIsDrawnAgain) {
    ModoQuiz = mqCapB;
    TipoSequenza = tsEsame;
    ShuffleArrCapitoliEsame(ChapterScheme::KB, random);
    auto archive = archiveOf(statementsOf(mqCapB, 12));
    archive->SetFiltered(false);
    // Group t takes the t-th Blocco, then group 2 repeats group 1.
    archive->First();
    for (int q = 1; q <= 60; ++q, archive->Next())
        sheet()[q] = TDomandaEsame{archive->FieldByName("IdMaster").AsInteger(),
                                   {},
                                   archive->FieldByName("Blocco").AsString(),
                                   archive->FieldByName("nRec").AsInteger(),
                                   false};
    // Positions 4 to 6 become copies of 1 to 3, so the sheet holds 57 different statements before
    // the repair.
    for (int q = 4; q <= 6; ++q)
        sheet()[q] = sheet()[q - 3];
    int l = 0;
    draw.EliminaDoppieEventualiCap(*archive, sheet(), l);
    EXPECT_GT(l, 0);
    QSet<int> ids;
    for (int q = 1; q <= 60; ++q) {
        ids.insert(sheet()[q].IdMaster);
        // Positions 1, 4, 7 and so on open a group of three. The other two must share its Blocco,
        // which shows that the group was redrawn as a whole and not mixed.
        if (q % 3 != 1) {
            EXPECT_EQ(sheet()[q].Blocco, sheet()[q - 1].Blocco) << q;
        }
    }
    // Sixty different ids mean that the new group does not repeat any other group either.
    EXPECT_EQ(ids.size(), 60);
}

} // namespace

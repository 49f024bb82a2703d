/*
 * Checks the rules for sheets read in groups of three: which place a position has in its group,
 * and whether its statement already came earlier in that group. Positions count from 1, so 28 is 3
 * * 9 + 1 and comes first. The quiz mode in the shared session decides when a position gets a
 * warning, and the sheet is lent as a function.
 */
#include "core/Globals.h"
#include "core/StudentSession.h"
#include "toolbox/TrkTools.h"
#include "widgets/DialogScript.h"

#include <QHash>

#include <gtest/gtest.h>

class Triplets : public testing::Test {
protected:
    // Runs when the test's locals are gone, so the lent function, which refers to one of them,
    // must be dropped here.
    void TearDown() override {
        rkTools.SetExamSheet({});
        ResetGlobalsForTesting();
    }
};

TEST_F(Triplets, PositionsInTheirGroup) {
    studentSession().ModoQuiz = mqCig;
    DialogScript script;
    struct Case {
        int position;
        bool first, second, third;
    };
    for (const Case& c : {Case{1, true, false, false}, Case{2, false, true, false}, Case{3, false, false, true},
                          Case{28, true, false, false}, Case{30, false, false, true}}) {
        EXPECT_EQ(rkTools.PrimaAffdellaTerzina(c.position), c.first) << c.position;
        EXPECT_EQ(rkTools.SecondaAffdellaTerzina(c.position), c.second) << c.position;
        EXPECT_EQ(rkTools.TerzaAffdellaTerzina(c.position), c.third) << c.position;
    }
    EXPECT_TRUE(script.shownDialogs().isEmpty());

    script.pushAnswer("Ok");
    EXPECT_TRUE(rkTools.PrimaAffdellaTerzina(31)) << "beyond a CIG sheet: the arithmetic answer, with a warning";
    EXPECT_EQ(script.shownTexts(), QStringList({"Stranissimo comportamento in PrimaAffdellaTerzina()!!!"}));

    studentSession().ModoQuiz = mqCapB;
    EXPECT_TRUE(rkTools.PrimaAffdellaTerzina(58));
    EXPECT_TRUE(rkTools.TerzaAffdellaTerzina(60));
    EXPECT_EQ(script.shownDialogs().size(), 1);
    script.pushAnswer("Ok");
    // 62 is 3 * 20 + 2, so it is second in its group, but this mode warns about it, while 58 and
    // 60 passed silently.
    EXPECT_TRUE(rkTools.SecondaAffdellaTerzina(62));
    EXPECT_EQ(script.shownTexts().last(), "Stranissimo comportamento in SecondaAffdellaTerzina()!!!");
}

TEST_F(Triplets, RepeatedStatementsInAGroup) {
    const QHash<int, int> sheet = {{1, 10}, {2, 20}, {3, 10}, {4, 7}, {5, 7}, {6, 8}, {7, 5}, {8, 6}, {9, 5}};
    EXPECT_TRUE(rkTools.NonPresenteNellaTerzina(3)) << "no sheet lent yet";
    rkTools.SetExamSheet([&sheet](int position) { return sheet.value(position); });
    struct Case {
        int position;
        bool notPresent;
    };
    // Only the later of two equal statements counts as repeated: 3 repeats 1, but 1 itself answers
    // true. The sheet gives 0 for both 70 and 71, yet 71 is not taken as a repeat.
    for (const Case& c : {Case{1, true}, Case{2, true}, Case{3, false}, Case{4, true}, Case{5, false}, Case{6, true},
                          Case{8, true}, Case{9, false}, Case{0, true}, Case{71, true}, Case{73, true}})
        EXPECT_EQ(rkTools.NonPresenteNellaTerzina(c.position), c.notPresent) << c.position;
}

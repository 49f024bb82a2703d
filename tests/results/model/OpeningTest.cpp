/*
 * Tests the choices made when the results open: which mode and context to start in, how many
 * sheets go on a page and how the fade-in runs. The functions take option texts and return plain
 * values, so the tests feed them words and compare the results. Unknown or unusable option texts
 * must lead to a defined default.
 */
#include "ResultsFixture.h"

#include "results/model/ResultsOpening.h"

namespace {

class OpeningTest : public ResultsTest {};

TEST_F(OpeningTest, OpeningModeFollowsTheOptionsAndOnAStickTheContext) {
    struct Case {
        const char *apertura, *stile;
        TOperateModes operateMode;
        int contesto;
        TResultModes modo, stileEsame;
        int contestoFinale;
    };
    // The second word picks the exam style: exactly "Tempo" gives rmEsame, other spellings
    // rmLegacy. "Generale" opens the statistics and turns context 1 into 3, while "Contestuale"
    // keeps context 1. With context 3, or with "Esame", the mode is the exam style itself.
    const Case cases[] = {
        {"Generale", "Tempo", omStandAlone, 1, rmStatistica, rmEsame, 3},
        {"Contestuale", "Tempo", omStandAlone, 1, rmStatistica, rmEsame, 1},
        {"Contestuale", "Schede", omStandAlone, 3, rmLegacy, rmLegacy, 3},
        {"Esame", "Tempo", omStandAlone, 2, rmEsame, rmEsame, 3},
        {"Esame", "Schede", omStandAlone, 0, rmLegacy, rmLegacy, 3},
        {"qualsiasi", "tempo", omStandAlone, 1, rmLegacy, rmLegacy, 3},  // exact words only
        {"Generale", "Tempo", omCustomKey, 2, rmStatistica, rmEsame, 2}, // a stick is contextual
        {"Esame", "Schede", omCustomKey, 3, rmLegacy, rmLegacy, 3},
    };
    for (const Case& c : cases) {
        const TAperturaRisultati a =
            ScegliModoRisultati(QLatin1String(c.apertura), QLatin1String(c.stile), c.operateMode, c.contesto);
        SCOPED_TRACE(testing::Message() << c.apertura << "/" << c.stile << "/" << c.operateMode << "/" << c.contesto);
        EXPECT_EQ(a.GrResultMode, c.modo);
        EXPECT_EQ(a.GrEsameMode, c.stileEsame);
        EXPECT_EQ(a.EntryContext, c.contestoFinale);
    }
}

TEST_F(OpeningTest, SheetsPerPageOption) {
    // Spaces around the number are ignored. A text that is no number and a count of zero both fall
    // back to 15.
    EXPECT_EQ(SchedePerPaginaDaOpzione(QStringLiteral(" 20 ")), 20);
    EXPECT_EQ(SchedePerPaginaDaOpzione(QStringLiteral("venti")), 15);
    EXPECT_EQ(SchedePerPaginaDaOpzione(QStringLiteral(" 0 ")), 15);
}

TEST_F(OpeningTest, FadeSteps) {
    const TDissolvenza minime = PassiDissolvenza(QStringLiteral("Minime"), QStringLiteral("Abilitata"), 8);
    // Steps of 35 reach 245. The next would be 280, so the list closes with 255 and the fade still
    // ends fully opaque.
    EXPECT_EQ(minime.alpha, (QList<int>{0, 35, 70, 105, 140, 175, 210, 245, 255}));
    EXPECT_EQ(minime.pausaMs, 0);
    const TDissolvenza normali = PassiDissolvenza(QStringLiteral("Normali"), QStringLiteral("Abilitata"), 2);
    // Fifty-two values ending at 255 fit steps of 5 from 0. The pause follows the last argument
    // here: 2 gives 1 and 4 gives 2.
    EXPECT_EQ(normali.alpha.size(), 52);
    EXPECT_EQ(normali.alpha.last(), 255);
    EXPECT_EQ(normali.pausaMs, 1);
    EXPECT_EQ(PassiDissolvenza(QStringLiteral("Normali"), QStringLiteral("Abilitata"), 4).pausaMs, 2);
    // With the fade disabled a single value remains, so the final opacity is reached at once.
    EXPECT_EQ(PassiDissolvenza(QStringLiteral("Normali"), QStringLiteral("Disabilitata"), 4).alpha, QList<int>{255});
}

} // namespace

/*
 * Checks how error counts become the judgement bars, their words and the average over recent
 * sheets. ImpostaBarreGiudizio works on plain numbers and a TImpostazioniBarre holding style,
 * mode, bar width and questions per sheet. MediaErroriLast15 reads the newest sheets from a
 * history data set and returns the average together with bars of the same kind. Language and debug
 * state are shared settings, set by the tests before the calls that depend on them.
 */
#include "ResultsFixture.h"

#include "core/StudentSession.h"
#include "results/model/JudgementBars.h"

namespace {

class JudgementTest : public ResultsTest {};

TEST_F(JudgementTest, BarsJudgeTheErrorRatioAndRoundTheWrongBarHalvesToEven) {
    struct Case {
        int totale, svolte;
        double errori;
        const char* stile;
        TResultModes modo;
        int larghezza; // of the done bar
        bool doppia;
        int svolteMassimo, larghezzaErrate;
        const char *giudizio, *idoneo, *media;
    };
    // The wrong bar is width x errors / svolteMassimo: 300 x 25 / 1000 is 7.5 and rounds to 8, 100
    // x 25 / 1000 is 2.5 and rounds to 2. The average is errors / done x 40, so 25 of 1000 gives
    // 1,0. The judgement uses the unrounded ratio: 100.1 fails although its average still reads
    // 4,0.
    const Case cases[] = {
        {1000, 1000, 25, "Singola", rmEsame, 100, false, 1000, 2, "BUONO", "IDONEO", "1,0"}, // 2.5
        {1000, 1000, 25, "Singola", rmEsame, 300, false, 1000, 8, "BUONO", "IDONEO", "1,0"}, // 7.5
        {1000, 1000, 50, "Singola", rmEsame, 300, false, 1000, 15, "DISCRETO", "IDONEO", "2,0"},
        {1000, 1000, 75, "Singola", rmEsame, 100, false, 1000, 8, "SUFFICIENTE", "IDONEO", "3,0"}, // 7.5
        {1000, 1000, 100, "Singola", rmEsame, 100, false, 1000, 10, "SUFFICIENTE", "IDONEO", "4,0"},
        {1000, 1000, 100.1, "Singola", rmEsame, 100, false, 1000, 10, "INSUFFICIENTE", "NON IDONEO", "4,0"},
        {1000, 1000, 24, "Singola", rmEsame, 100, false, 1000, 2, "OTTIMO", "IDONEO", "1,0"},
        // The double style scales the done bar on the done questions, except sheet by sheet.
        {3000, 1000, 25, "Doppia", rmStatistica, 100, true, 1000, 2, "BUONO", "IDONEO", "1,0"},
        {3000, 1000, 25, "Doppia", rmLegacy, 300, false, 3000, 2, "BUONO", "IDONEO", "1,0"}, // 2.5
        // Nothing done: nothing to judge.
        {1000, 0, 0, "Singola", rmEsame, 300, false, 1000, 0, "Non valutabile", "N.V.", "non valutabile"},
        {1000, 0, 0, "Doppia", rmEsame, 300, true, 0, 0, "Non valutabile", "N.V.", "non valutabile"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.errori << "/" << c.svolte << " " << c.stile << " " << c.larghezza);
        const TImpostazioniBarre impostazioni{QLatin1String(c.stile), c.modo, c.larghezza, 40};
        const TBarreGiudizio b = ImpostaBarreGiudizio(c.totale, c.svolte, c.errori, impostazioni);
        EXPECT_EQ(b.doppia, c.doppia);
        EXPECT_EQ(b.altezzaBarre, c.doppia ? 23 : 33);
        EXPECT_EQ(b.totaleMassimo, c.totale);
        EXPECT_EQ(b.totalePosizione, c.svolte);
        EXPECT_EQ(b.svolteMassimo, c.svolteMassimo);
        EXPECT_EQ(b.svoltePosizione, c.svolte);
        EXPECT_EQ(b.larghezzaErrate, c.larghezzaErrate);
        EXPECT_EQ(b.giudizio, QString::fromUtf8(c.giudizio));
        EXPECT_EQ(b.idoneo, QString::fromUtf8(c.idoneo));
        EXPECT_EQ(b.media, QString::fromUtf8(c.media));
    }
}

TEST_F(JudgementTest, WordsComeInTheStudentsLanguage) {
    studentSession().IdLingua = 3;
    const TImpostazioniBarre impostazioni{QStringLiteral("Singola"), rmEsame, 100, 30};
    const TBarreGiudizio nothing = ImpostaBarreGiudizio(1000, 0, 0, impostazioni);
    EXPECT_EQ(nothing.giudizio, "Not valued");
    EXPECT_EQ(nothing.media, "not valued");
    // 20 errors in 100 is a ratio of 0.2, double the 0.1 that still passes.
    const TBarreGiudizio failed = ImpostaBarreGiudizio(100, 100, 20, impostazioni);
    EXPECT_EQ(failed.giudizio, "INSUFFICIENT");
    EXPECT_EQ(failed.idoneo, "NOT SUITABLE");
}

TEST_F(JudgementTest, LastSheetsAverageTakesTheNewestAndJudgesExactlyTheAllowedErrorsAsPassing) {
    ClientDataSet history;
    newHistory(history);
    // 40 sheets: the 25 oldest with 6 errors, the 15 newest with exactly the 3 an A/B sheet allows,
    // stored newest first.
    const QDateTime start(QDate(2026, 1, 1), QTime(9, 0));
    // Adding from the newest day down makes the stored order the reverse of the date order. Taking
    // the last 15 records as stored would average 6; only choosing by date gives 3,0, and 3 / 30
    // is exactly the passing limit of 0.1.
    for (int i = 39; i >= 0; --i)
        addSheet(history, start.addDays(i), i < 25 ? 6 : 3);
    const TImpostazioniBarre impostazioni{QStringLiteral("Singola"), rmLegacy, 200, 30};

    const TMediaUltimeSchede fifteen = MediaErroriLast15(&history, 15, impostazioni);
    EXPECT_TRUE(fifteen.letta);
    EXPECT_EQ(fifteen.schede, 15);
    EXPECT_EQ(fifteen.media, "3,0");
    EXPECT_EQ(fifteen.barre.totaleMassimo, 15);
    EXPECT_EQ(fifteen.barre.svoltePosizione, 15);
    EXPECT_EQ(fifteen.barre.giudizio, "SUFFICIENTE");
    EXPECT_EQ(fifteen.barre.idoneo, "IDONEO");
    EXPECT_EQ(history.IndexFieldNames(), "DatScheda");

    ClientDataSet few;
    newHistory(few);
    // The three sheets average (0 + 1 + 5) / 3 = 2, but the bars keep the scale of 15 sheets. The
    // wrong bar sums the ratios, 6 / 30 = 0.2, and 200 x 0.2 / 15 = 2.67 rounds to 3.
    for (int errors : {0, 1, 5})
        addSheet(few, start.addDays(errors), errors);
    const TMediaUltimeSchede three = MediaErroriLast15(&few, 15, impostazioni);
    EXPECT_EQ(three.schede, 3);
    EXPECT_EQ(three.media, "2,0");
    EXPECT_EQ(three.barre.totaleMassimo, 15);
    EXPECT_EQ(three.barre.svoltePosizione, 3);
    EXPECT_EQ(three.barre.larghezzaErrate, 3) << "200 px / 15 sheets x 0.2 summed ratio";
}

TEST_F(JudgementTest, AMissingOrClosedHistoryIsLoggedAndNotJudged) {
    const TImpostazioniBarre impostazioni{QStringLiteral("Singola"), rmLegacy, 200, 30};
    // A null history still returns a result, with letta false and a media text that can be shown
    // as it is.
    const TMediaUltimeSchede missing = MediaErroriLast15(nullptr, 15, impostazioni);
    EXPECT_FALSE(missing.letta);
    EXPECT_EQ(missing.media, "non valutabile");
    EXPECT_TRUE(logged(QStringLiteral("TFormRisultati.MediaErroriLast15() > Errore di accesso database storico "
                                      "schede esame. - database storico non assegnato.")));

    // This data set is never opened, yet its file name must reach the log line.
    ClientDataSet closed;
    closed.SetFileName(QStringLiteral("STS0001.RKD"));
    EXPECT_FALSE(MediaErroriLast15(&closed, 15, impostazioni).letta);
    EXPECT_TRUE(logged(QStringLiteral("Errore di accesso database storico schede esame. - NomeFile: STS0001.RKD - "
                                      "Attivo: 0 - RecordCount: 0")));
    EXPECT_TRUE(boxes.shown.isEmpty()) << "only the advanced debug state shows a box";

    // State 2 makes the same failure show a box as well; the two earlier calls showed none, so the
    // count must be exactly 1.
    StatoDebug = 2;
    MediaErroriLast15(nullptr, 15, impostazioni);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown.first().lines.value(0).toStdString(),
              "Errore durante l'accesso al database storico schede fac-simile esame.");
}

} // namespace

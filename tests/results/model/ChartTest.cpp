/*
 * Checks the calculations behind the results chart without drawing one. ImpostaParametriGrafico
 * supplies a mode's questions per sheet and axis limit, which scale and clip an error ratio, and
 * ImpostaPeriodo supplies a time threshold; DisegnaGrafico takes such values and turns samples
 * into series. Paging comes in two kinds: the sheet-by-sheet mode slides an axis window by one
 * sheet, while the exam and statistics modes use numbered pages held in TPagineGrafico. Both feed
 * functions that return the label texts and button states.
 */
#include "ResultsFixture.h"

#include "results/model/ChartAxis.h"
#include "results/model/ChartModel.h"
#include "results/model/ChartPaging.h"
#include "results/model/ResultSamples.h"
#include "results/model/ResultsPeriod.h"

namespace {

class ChartTest : public ResultsTest {};

TEST_F(ChartTest, RatiosAboveTheAxisAreDrawnOnItAndWellAboveIt_A_LittleHigherInCqc) {
    struct Case {
        TModalitaQuiz modo;
        int errori;
        float disegnato;
    };
    // With 70 questions the CQC limit is 0.0984 and its margin 0.009. 7 errors give 0.1, under
    // 0.1074, and are drawn on the limit; 8 give 0.114 and are drawn at 0.1074, so a point far out
    // stays distinguishable from one just over.
    const Case cases[] = {
        {mqAuto, 6, 0.195f},            // 0.2
        {mqAuto, 5, 5.0f / 30},         // under the axis maximum
        {mqCqc1M, 8, 0.0984f + 0.009f}, // 0.114: past the maximum and its margin
        {mqCqc1M, 7, 0.0984f},          // 0.1: past the maximum, inside its margin
        {mqSuperC1, 30, 0.15f},
    };
    for (const Case& c : cases) {
        const TParametriGrafico p = ImpostaParametriGrafico(c.modo, rmEsame);
        const float ratio = float(c.errori) / float(p.NumDomXScheda);
        EXPECT_FLOAT_EQ(LimitaValoreGrafico(ratio, p.SogliaErrGrph, c.modo), c.disegnato)
            << enumName(c.modo).toStdString() << " " << c.errori;
    }
    EXPECT_EQ(ImpostaParametriGrafico(mqCqc1M, rmEsame).NumDomXScheda, 70);
}

TEST_F(ChartTest, AxisAndJudgementLabelsFollowTheAllowedErrors) {
    const TParametriGrafico ab = ImpostaParametriGrafico(mqAuto, rmLegacy);
    EXPECT_EQ(ab.NumErrsIdoneo, 3);
    EXPECT_EQ(ab.sfondo, 3);
    EXPECT_EQ(ab.LAxisMaxOffst, 28);
    EXPECT_FLOAT_EQ(ab.LAxisIncremnt, 0.033f);
    EXPECT_EQ(ImpostaParametriGrafico(mqAuto, rmStatistica).LAxisMaxOffst, 23);

    using Words = std::array<const char*, 5>; // nullptr: left as it is
    struct Case {
        int errori;
        TResultModes modo;
        Words testi;
        std::array<int, 5> colori; // 0: left as it is
    };
    constexpr int I = ColoreInsufficiente, G = ColoreGiudizio;
    // From 1 to 4 allowed errors the words in use grow by one each time and INSUFFICIENTE takes
    // the last of them: with 3 it sits in the fourth label and the fifth is blanked. An empty word
    // clears a label, while nullptr expects no value at all, as in statistics mode.
    const Case cases[] = {
        {1, rmLegacy, {"OTTIMO", "INSUFFICIENTE", "", "", ""}, {0, I, G, G, G}},
        {2, rmEsame, {"OTTIMO", "SUFFICIENTE", "INSUFFICIENTE", "", ""}, {0, G, I, G, G}},
        {3, rmLegacy, {"OTTIMO", "BUONO", "SUFFICIENTE", "INSUFFICIENTE", ""}, {0, G, G, I, G}},
        {4, rmEsame, {"OTTIMO", "BUONO", "DISCRETO", "SUFFICIENTE", "INSUFFICIENTE"}, {0, G, G, G, I}},
        {6, rmLegacy, {"OTTIMO", "BUONO", "DISCRETO", "SUFFICIENTE", "INSUFFICIENTE"}, {0, G, G, G, I}},
        {6, rmStatistica, {nullptr, nullptr, nullptr, nullptr, nullptr}, {0, G, G, G, G}},
        {7, rmLegacy, {"OTTIMO", nullptr, nullptr, nullptr, nullptr}, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const TEtichetteGiudizio e = SettaLabelsGrafico(c.errori, c.modo, c.modo);
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(testing::Message() << c.errori << " errors, label " << i);
            EXPECT_EQ(e.testi[i].has_value(), c.testi[i] != nullptr);
            if (c.testi[i] && e.testi[i]) {
                EXPECT_EQ(*e.testi[i], QLatin1String(c.testi[i]));
            }
            EXPECT_EQ(e.colori[i].value_or(0), c.colori[i]);
        }
    }
    EXPECT_EQ(ImpostaParametriGrafico(mqCqc1M, rmEsame).sfondo, 0) << "7 allowed errors have no back wall";
}

TEST_F(ChartTest, PageSizeForTheExamPoints) {
    // 32 points make two full pages of 16 instead of leaving 2 alone on a third, and 52 make two
    // of 26. 37 keeps the preferred 15, with 7 on its last page, and 53 goes to 30. No points
    // still gives a non-zero size.
    const std::pair<int, int> cases[] = {{45, 15}, {32, 16}, {52, 26}, {53, 30}, {37, 15}, {7, 15}, {0, 15}};
    for (const auto& [n, size] : cases)
        EXPECT_EQ(SchedePerPagina(n, 15), size) << n;
    EXPECT_EQ(SchedePerPagina(40, 20), 20);
}

TEST_F(ChartTest, SheetBySheetWindowPansOneSheetAndCountsWholePages) {
    // A window is a first and last axis value, one page apart. With 40 sheets it opens on the
    // newest 15, 25 to 40, and 40 / 15 rounded up gives page 3 of 3.
    const TFinestraAsse start = FinestraLegacyIniziale(40, 15);
    EXPECT_EQ(start, (TFinestraAsse{25, 40}));
    TEtichetteGrafico e = EtichetteLegacy(40, 15, start, 200);
    EXPECT_EQ(e.SlPanning, "3/3");
    EXPECT_TRUE(e.BtPanningL);
    EXPECT_FALSE(e.BtPanningR);
    EXPECT_EQ(e.altezzaHsLeft, 170);
    EXPECT_EQ(e.altezzaHsRight, 0);
    EXPECT_EQ(e.LbSpGraphics, "Risultati ottenuti sulle ultime 15 schede fac-simile esame");

    // Panning back moves one sheet, not 15. The caption then drops its count, since the newest
    // sheets are no longer all in view.
    const TFinestraAsse back = ScorriLegacy(start, true, 40, 15);
    EXPECT_EQ(back, (TFinestraAsse{24, 39}));
    e = EtichetteLegacy(40, 15, back, 200);
    EXPECT_TRUE(e.BtPanningR);
    EXPECT_EQ(e.LbSpGraphics, "Risultati ottenuti sulle schede fac-simile esame");
    EXPECT_EQ(ScorriLegacy(back, false, 40, 15), start);
    EXPECT_EQ(ScorriLegacy(start, false, 40, 15), start) << "nothing further forward";

    EXPECT_EQ(EtichetteLegacy(45, 15, FinestraLegacyIniziale(45, 15), 200).SlPanning, "3/3");
    const TFinestraAsse few = FinestraLegacyIniziale(10, 15);
    EXPECT_EQ(few, (TFinestraAsse{0, 15}));
    e = EtichetteLegacy(10, 15, few, 200);
    EXPECT_EQ(e.SlPanning, "1/1");
    EXPECT_FALSE(e.BtPanningL);
    EXPECT_EQ(e.LbSpGraphics, "Risultati ottenuti sulle ultime 10 schede fac-simile esame");
    EXPECT_EQ(ScorriLegacy({1, 16}, true, 40, 15), (TFinestraAsse{0, 15}));

    // A drag lets the chart pan by itself; the window is then held inside the sheets.
    EXPECT_EQ(TrattieniLegacy({-3, 12}, 40, 15), (TFinestraAsse{0, 15}));
    // The window is shifted, not cut: 28-43 overshoots 40 by 3 and moves back by 3, keeping its
    // width of 15.
    EXPECT_EQ(TrattieniLegacy({28, 43}, 40, 15), (TFinestraAsse{25, 40}));
    EXPECT_EQ(TrattieniLegacy({10, 25}, 40, 15), (TFinestraAsse{10, 25}));
}

TEST_F(ChartTest, PagesMoveByButtonsWheelDragAndSizeButtons) {
    TPagineGrafico pages{37, 15, 1};
    EXPECT_EQ(pages.pagine(), 3);
    pages.ultima();
    EXPECT_EQ(pages.pagina, 3);
    const QDateTime threshold(QDate(2025, 9, 15), QTime(10, 0));
    TEtichetteGrafico e = EtichettePagine(rmEsame, 37, pages, threshold, 200);
    EXPECT_EQ(e.SlPanning, "3/3");
    EXPECT_EQ(e.SlbNumSchede, "15");
    EXPECT_TRUE(e.BtPanningL);
    EXPECT_FALSE(e.BtPanningR);
    EXPECT_EQ(e.LbSpGraphics, "Risultati - esercizi dal 15/09/25, 10:00 ... finora (37 schede)");
    e = EtichettePagine(rmStatistica, 120, pages, threshold, 200);
    EXPECT_EQ(e.LbSpGraphics, "Risultati - esercizi dal 15/09/25, 10:00 ... finora (120 schede)");
    EXPECT_TRUE(e.SlPanning.isEmpty()) << "the statistics mode shows no page label";

    pages.vaiA(9);
    EXPECT_EQ(pages.pagina, 3);
    pages.vaiA(0);
    EXPECT_EQ(pages.pagina, 1);
    EXPECT_EQ((TPagineGrafico{37, 0, 1}).pagine(), 1) << "size 0 shows everything on one page";

    // The wheel keeps the size between 10 and 30, a positive turn for fewer points and a negative
    // one for more; a size of 4 is lifted to 10, and 0, meaning everything, becomes 30. The
    // buttons have wider limits, from 2 up to the number of points.
    EXPECT_EQ(DimensionePaginaRotella(10, 120), 10);
    EXPECT_EQ(DimensionePaginaRotella(10, -120), 11);
    EXPECT_EQ(DimensionePaginaRotella(30, -120), 30);
    EXPECT_EQ(DimensionePaginaRotella(4, -120), 10);
    EXPECT_EQ(DimensionePaginaRotella(0, 120), 30);
    EXPECT_EQ(DimensionePaginaPiu(37, 37), 37) << "a page already holding every point";
    EXPECT_EQ(DimensionePaginaPiu(15, 37), 16);
    EXPECT_EQ(DimensionePaginaMeno(2), 2);
    EXPECT_EQ(DimensionePaginaMeno(15), 14);

    const TPagineGrafico overTime = PagineIniziali(rmEsame, 37, 15);
    EXPECT_EQ(overTime.dimensione, 15);
    EXPECT_EQ(overTime.pagina, 3) << "the newest sheets first";
    const TPagineGrafico statistics = PagineIniziali(rmStatistica, 53, 15);
    EXPECT_EQ(statistics.dimensione, 30);
    EXPECT_EQ(statistics.pagina, 1);

    const THotSpot spots = PosizioneHotSpot(600, 250, 83, 700, 20);
    EXPECT_EQ(spots.sinistro, (TRettangolo{83, 20, 50, 210}));
    EXPECT_EQ(spots.destro, (TRettangolo{618, 20, 56, 210}));

    // The arguments are current page, page count and drag offset. A positive offset goes back and
    // a negative one forward, and the target is held within the existing pages: 12 moves two
    // pages, 9 only one.
    EXPECT_EQ(PaginaTrascinata(3, 3, 12), 1);  // two pages back
    EXPECT_EQ(PaginaTrascinata(3, 3, -14), 3); // page 5 does not exist
    EXPECT_EQ(PaginaTrascinata(1, 3, -9), 2);
}

TEST_F(ChartTest, PeriodsSetTheThresholdOnTheWallClock) {
    const QDateTime now(QDate(2026, 3, 15), QTime(10, 0));
    // Period 1 uses three distances from now: the threshold lies 4 hours back, da 12 and limiteDa
    // 16, so the last two cross midnight here.
    const TPeriodoRisultati today = ImpostaPeriodo(1, rmStatistica, now);
    EXPECT_EQ(today.SogliaTimeline, QDateTime(QDate(2026, 3, 15), QTime(6, 0)));
    EXPECT_EQ(today.da, QDateTime(QDate(2026, 3, 14), QTime(22, 0)));
    EXPECT_EQ(today.limiteDa, QDateTime(QDate(2026, 3, 14), QTime(18, 0)));
    EXPECT_EQ(today.a, now);
    EXPECT_EQ(today.limiteA, now);

    const TPeriodoRisultati month = ImpostaPeriodo(5, rmStatistica, now);
    EXPECT_EQ(month.da, QDateTime(QDate(2026, 2, 12), QTime(10, 0))) << "31 days in March";
    EXPECT_EQ(month.SogliaTimeline, month.da);
    EXPECT_EQ(month.limiteDa, QDateTime(QDate(2026, 2, 10), QTime(10, 0)));

    // Six months is also the fallback: index 3 in exam mode and the out-of-range -2 get the same
    // dates as index 0.
    for (const auto& [index, mode] : {std::pair{3, rmEsame}, std::pair{0, rmStatistica}, std::pair{-2, rmStatistica}}) {
        const TPeriodoRisultati sixMonths = ImpostaPeriodo(index, mode, now);
        EXPECT_EQ(sixMonths.SogliaTimeline, QDateTime(QDate(2025, 9, 15), QTime(10, 0)));
        EXPECT_EQ(sixMonths.limiteDa, QDateTime(QDate(2025, 8, 15), QTime(10, 0)));
    }
}

TEST_F(ChartTest, PointsCarryTheirDateAndErrorsFromTheThresholdOn) {
    TCampioniRisultati samples;
    const QDateTime t(QDate(2026, 3, 1), QTime(9, 30));
    samples.ArrMedieEsame[1] = {QStringLiteral("E001"), t.addDays(-10), 2}; // before the threshold
    samples.ArrMedieEsame[2] = {QStringLiteral("E002"), t, 3};
    samples.ArrMedieEsame[3] = {QStringLiteral("E003"), t.addDays(4), 9};
    samples.ArrMedieNormali[1] = {QStringLiteral("N001"), t.addDays(1), 1};
    samples.ArrMedieDifficili[1] = {QStringLiteral("D001"), t.addDays(2), 0};

    TDisegnoGrafico d{rmEsame, 3, t, 30, 0.195f, mqAuto};
    TGrafico g = DisegnaGrafico(samples, d);
    // All three exam samples are counted although only two reach the chart; the one dated exactly
    // on the threshold is kept. The last keeps 9 errors in its label, but 9 / 30 is drawn at the
    // limit, 0.195.
    EXPECT_EQ(g.schedeInUso, 3);
    ASSERT_EQ(g.serie[srEsame].punti.size(), 2);
    EXPECT_EQ(g.serie[srEsame].punti[0].etichetta, "01/03 (3)");
    EXPECT_FLOAT_EQ(g.serie[srEsame].punti[0].valore, 0.1f);
    EXPECT_EQ(g.serie[srEsame].punti[1].etichetta, "05/03 (9)");
    EXPECT_FLOAT_EQ(g.serie[srEsame].punti[1].valore, 0.195f);
    EXPECT_TRUE(g.serie[srEsame].attiva);
    EXPECT_TRUE(g.serie[srNormali].punti.isEmpty());
    EXPECT_FALSE(g.serie[srNormali].attiva);

    d.GrResultMode = rmStatistica;
    // tipoIndice selects the active series: 0 all three, 1 srNormali, 2 srDifficili, 3 srEsame.
    // Being inactive does not empty a series: srNormali has its point for all four values.
    for (int kind = 0; kind <= 3; ++kind) {
        d.tipoIndice = kind;
        g = DisegnaGrafico(samples, d);
        EXPECT_EQ(g.serie[srNormali].punti.size(), 1);
        EXPECT_EQ(g.serie[srEsame].attiva, kind == 0 || kind == 3) << kind;
        EXPECT_EQ(g.serie[srNormali].attiva, kind == 0 || kind == 1) << kind;
        EXPECT_EQ(g.serie[srDifficili].attiva, kind == 0 || kind == 2) << kind;
    }
}

} // namespace

/*
 * Drives the trainer as a user would and checks what it shows and what it tells the player. A test
 * loads a crossroads, enters vehicles by hotspot clicks, starts the clip with a click on the
 * screen and lets the fake player tick to the end mark. The order entered decides both the verdict
 * and the segment played. The end of a clip then rewinds to a fresh entry or moves on to another
 * crossroads, depending on the verdict and on the auto-advance option. Menu navigation, right-hand
 * views and help are covered too.
 */
#include "CrossroadsFixture.h"

#include "core/InstallPaths.h"
#include "settings/Opzioni.h"
#include "support/ScopedOption.h"

#include <set>

namespace {

class CrossTrainerTest : public CrossroadsTest {
protected:
    // The order matters: the base sets the paths the table is written to, start() opens that
    // table, and ModoMenu can be set once start() has made the trainer.
    void SetUp() override {
        CrossroadsTest::SetUp();
        writeDemoTable();
        start();
        trainer->ModoMenu = mmAuto;
    }
    // An unknown number gives the first demo crossroads instead of failing, so callers have to
    // pass one the demo holds.
    const demo::DemoCrossroads& demoOf(const char* number) {
        for (const demo::DemoCrossroads& c : demo::demoCrossroads())
            if (c.record.Incrocio == QLatin1String(number))
                return c;
        return demo::demoCrossroads().first();
    }
};

TEST_F(CrossTrainerTest, ARightOrderPlaysTheRightAnimationAndMovesOn) {
    load("604");
    EXPECT_EQ(trainer->IncExtract, "604");
    EXPECT_EQ(trainer->SetSeq, 1);
    EXPECT_TRUE(trainer->ModoSby);
    EXPECT_EQ(player.frame, 4); // rewound to the start of the right animation
    const int fine = trainer->record()->FErr1();

    // Two of three vehicles leave the start disabled; the third completes the order and enables
    // it.
    enter({1, 2});
    EXPECT_FALSE(trainer->display.avvioAbilitato);
    enter({3});
    EXPECT_TRUE(trainer->display.avvioAbilitato);
    EXPECT_EQ(strip(), "ABC__");
    EXPECT_EQ(trainer->display.striscia[0].icona, 42); // red
    EXPECT_EQ(trainer->display.striscia[2].icona, 38); // white

    player.commands.clear();
    trainer->SchermoClick();
    // esito is 0 at rest, 1 after a right order and 2 after a wrong one.
    EXPECT_EQ(trainer->display.esito, 1);
    EXPECT_EQ(player.commands.last(), QStringLiteral("play 4-%1").arg(fine));
    EXPECT_FALSE(trainer->ModoSby);

    const int opens = int(player.commands.count("open"));
    // Enough ticks to reach the end mark. With auto-advance on, reaching it after a right order
    // opens the next clip, which is why one more "open" is expected.
    player.tick(1000);
    // Moved on to another crossroads of the menu, at rest and ready.
    EXPECT_EQ(player.commands.count("open"), opens + 1);
    EXPECT_TRUE(trainer->ModoSby);
    EXPECT_EQ(trainer->display.esito, 0);
    EXPECT_EQ(strip(), "_____");
}

// With the option off, a right order keeps the same crossroads: the player reports one end, the
// clip goes back to frame 4, and the strip and SetSeq return to their state after a load.
TEST_F(CrossTrainerTest, WithoutAutoAdvanceTheEndRewindsAndClearsTheInput) {
    ScopedOption option(Opzioni.Param_EBase, "PAutoAvanzamentoCross", "Disabilitato");
    load("604");
    enter({1, 2, 3});
    trainer->SchermoClick();
    player.tick(1000);
    EXPECT_EQ(player.ends, 1);
    EXPECT_EQ(trainer->IncExtract, "604");
    EXPECT_EQ(player.frame, 4);
    EXPECT_EQ(strip(), "_____");
    EXPECT_EQ(trainer->SetSeq, 1);
}

TEST_F(CrossTrainerTest, AWrongOrderTurnsTheStripRedAndPlaysItsSegmentWhichClicksPauseAndResume) {
    load("604");
    enter({2, 1, 3});
    // VPass drops to 0 for a wrong order, yet the start is enabled, because a complete order may
    // be played whether it is right or not.
    EXPECT_EQ(trainer->VPass, 0);
    EXPECT_TRUE(trainer->display.avvioAbilitato);
    const TCrossSegment bac = segmentFor(*trainer->record(), "BAC");
    ASSERT_TRUE(bac.found);

    trainer->SchermoClick();
    EXPECT_EQ(trainer->display.esito, 2);
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(trainer->display.striscia[p].icona, 44);
        EXPECT_EQ(trainer->display.striscia[p].colore, "clErrato");
    }
    EXPECT_EQ(player.commands.last(), QStringLiteral("play %1-%2").arg(bac.start).arg(bac.end));
    EXPECT_EQ(trainer->SErrEnd, bac.end);

    // A few ticks leave the clip inside the segment, so the next click pauses it and the one after
    // resumes it. The end mark must survive the pause; otherwise the clip would run on into the
    // following segment.
    player.tick(3);
    trainer->SchermoClick();
    EXPECT_EQ(player.current, mpPaused);
    trainer->SchermoClick();
    EXPECT_EQ(player.current, mpPlaying);
    EXPECT_EQ(player.end, bac.end);
    player.tick(1000);
    EXPECT_EQ(player.frame, 4);
    EXPECT_EQ(trainer->SetSeq, 1);
    EXPECT_EQ(trainer->display.esito, 0);
    EXPECT_EQ(trainer->IncExtract, "604"); // a wrong order does not move on
}

TEST_F(CrossTrainerTest, RepeatedVehiclesAreAcceptedOnlyWhereTheirCrossroadsAllows) {
    // In 617 the fourth letter repeats vehicle 1, in 638 and 642 the fifth repeats vehicle 1 or 2.
    // 641 also has three alternatives, and each ends in a different repeat.
    writeTable({crossRecord("617", "ABCA"), crossRecord("638", "ABCDA"), crossRecord("642", "ABCDB"),
                crossRecord("641", "ABCDA", {}, {"BACDB", "ACBDD", "ABDCC"})});
    // SetUp() has already started a trainer on the demo table, so the new table needs a second
    // start().
    start();
    struct Case {
        const char* number;
        std::vector<int> vehicles;
        const char* strip;
        bool complete;
        int verdict; // 0 wrong or not complete, 1 the order, 2 an alternative that counts apart
    };
    const Case cases[] = {
        {"617", {1, 2, 3, 1}, "ABCA_", true, 1}, // vehicle 1 again as the 4th
        {"617", {2, 1, 3, 1}, "BAC__", true, 0}, // wrong so far: complete at N, no repeat
        {"617", {1, 1}, "A____", false, 0},      // not yet its turn
        {"638", {1, 2, 3, 4, 1}, "ABCDA", true, 1},
        {"642", {1, 2, 3, 4, 2}, "ABCDB", true, 1},
        {"642", {1, 2, 3, 4, 1}, "ABCD_", false, 0},
        {"641", {2, 1, 3, 4, 2}, "BACDB", true, 2}, // follows Seq_2: vehicle 2 again
        {"641", {1, 3, 2, 4, 4}, "ACBDD", true, 2}, // follows Seq_3: vehicle 4 again
        {"641", {1, 2, 4, 3, 3}, "ABDCC", true, 2}, // follows Seq_4: vehicle 3 again
        {"641", {1, 3, 2, 4, 3}, "ACBD_", false, 0},
        {"641", {1, 2, 3, 4, 1}, "ABCDA", true, 1},
    };
    // A repeat is taken when the order so far matches a stored one and the vehicle is the next
    // letter there. In 642, after 1 2 3 4 the order ABCDB expects B: vehicle 2 gives ABCDB, while
    // vehicle 1 is ignored and the strip stays ABCD_ with the start disabled.
    for (const Case& c : cases) {
        load(QLatin1String(c.number));
        for (int k : c.vehicles)
            trainer->HotspotClick(k);
        EXPECT_EQ(strip(), QLatin1String(c.strip)) << c.number << " " << c.strip;
        EXPECT_EQ(trainer->display.avvioAbilitato, c.complete) << c.number << " " << c.strip;
        EXPECT_EQ(trainer->ValutaSequenza(), c.verdict) << c.number << " " << c.strip;
    }
}

TEST_F(CrossTrainerTest, AlternativesAndEmergencyVariants) {
    ScopedOption option(Opzioni.Param_EBase, "PAutoAvanzamentoCross", "Disabilitato");
    // 635: its alternative is right apart, and plays its own segment.
    load("635");
    enter({2, 1, 3});
    // Verdict 2 is shown as right, with esito 1, but the clip plays the segment found for BAC and
    // not the main animation.
    EXPECT_EQ(trainer->ValutaSequenza(), 2);
    const TCrossSegment bac = segmentFor(*trainer->record(), "BAC");
    trainer->SchermoClick();
    EXPECT_EQ(trainer->display.esito, 1);
    EXPECT_EQ(player.commands.last(), QStringLiteral("play %1-%2").arg(bac.start).arg(bac.end));

    // 619 offers its emergency; with it on, the plain order is wrong.
    load("619");
    // EMR_Emergenza is 0 where no emergency is offered, 1 where it is offered and 2 while it is
    // on.
    EXPECT_EQ(trainer->EMR_Emergenza, 1);
    EXPECT_TRUE(trainer->display.emergenzaVisibile);
    trainer->ImgEMRClick();
    EXPECT_EQ(trainer->IncExtract, "6190");
    EXPECT_EQ(trainer->IncExtractName, "619");
    EXPECT_EQ(trainer->EMR_Emergenza, 2);
    EXPECT_TRUE(trainer->display.sirenaAnimata);
    // The clip is named after the first three digits, so 619 and its emergency 6190 share
    // Crs619.RKA.
    EXPECT_TRUE(player.opened.endsWith("Crs619.RKA"));
    enter({1, 2, 3});
    EXPECT_EQ(trainer->ValutaSequenza(), 0);
    trainer->SchermoClick();
    EXPECT_EQ(trainer->display.esito, 2);

    // The double click leaves the wrong showing, so a new order can be entered without waiting for
    // the clip to end.
    trainer->SchermoDblClick();
    enter({3, 1, 2});
    EXPECT_EQ(trainer->ValutaSequenza(), 2);
    trainer->SchermoClick();
    EXPECT_EQ(trainer->display.esito, 1);
    EXPECT_EQ(player.commands.last(), "play 888-1124");

    // Back to the plain crossroads; any other number hides the emergency.
    player.tick(1000);
    trainer->ImgEMRClick();
    EXPECT_EQ(trainer->IncExtract, "619");
    EXPECT_EQ(trainer->EMR_Emergenza, 1);
    load("604");
    EXPECT_EQ(trainer->EMR_Emergenza, 0);
    EXPECT_FALSE(trainer->display.emergenzaVisibile);
}

// Each crossroads whose alternative order is right apart judges it so and plays the alternative's
// own segment, as 635 does; 641's accepted alternatives, each with a vehicle again at the end, play
// the segment of their first four.
TEST_F(CrossTrainerTest, EveryAlternativeThatCountsApartPlaysItsOwnSegment) {
    ScopedOption option(Opzioni.Param_EBase, "PAutoAvanzamentoCross", "Disabilitato");
    // An entry ends where the next one starts, so "~" matches no order entered here and just
    // closes the last segment. With three vehicles BAC runs 100-180 and CAB 180-260; with four,
    // ABDC runs 260-340.
    const QList<QPair<QString, int>> threeVehicles = {{"BAC", 100}, {"CAB", 180}, {"~", 260}};
    const QList<QPair<QString, int>> fourVehicles = {{"BACD", 100}, {"ACBD", 180}, {"ABDC", 260}, {"~", 340}};
    writeTable({crossRecord("610", "ABC", threeVehicles, {"BAC"}), crossRecord("645", "ABC", threeVehicles, {"BAC"}),
                crossRecord("666", "ABC", threeVehicles, {"BAC"}), crossRecord("635", "ABC", threeVehicles, {"BAC"}),
                crossRecord("641", "ABCDA", fourVehicles, {"BACDB", "ACBDD", "ABDCC"})});
    start();
    struct Case {
        const char* number;
        std::vector<int> vehicles;
        const char* segment;
    };
    const Case cases[] = {
        {"610", {2, 1, 3}, "BAC"},        {"645", {2, 1, 3}, "BAC"},        {"666", {2, 1, 3}, "BAC"},
        {"635", {2, 1, 3}, "BAC"},        {"641", {2, 1, 3, 4, 2}, "BACD"}, {"641", {1, 3, 2, 4, 4}, "ACBD"},
        {"641", {1, 2, 4, 3, 3}, "ABDC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.number) + " " + c.segment);
        load(QLatin1String(c.number));
        for (int k : c.vehicles)
            trainer->HotspotClick(k);
        EXPECT_EQ(trainer->ValutaSequenza(), 2);
        // The segment is looked up by the order without the repeat: for 641, entering 2 1 3 4 2
        // gives BACDB on the strip but plays BACD, frames 100 to 180.
        const TCrossSegment own = segmentFor(*trainer->record(), QLatin1String(c.segment));
        ASSERT_TRUE(own.found);
        trainer->SchermoClick();
        EXPECT_EQ(trainer->display.esito, 1);
        EXPECT_EQ(player.commands.last(), QStringLiteral("play %1-%2").arg(own.start).arg(own.end));
        // Runs the segment out, so the next case does not load in the middle of a showing.
        player.tick(1000);
    }
}

TEST_F(CrossTrainerTest, UndoClearsThePlaceAndWeighsTheOrderAgain) {
    load("604");
    trainer->Annulla(); // nothing entered: nothing happens
    EXPECT_EQ(trainer->SetSeq, 1);
    enter({1, 2, 3});
    trainer->Annulla();
    trainer->Annulla();
    EXPECT_EQ(strip(), "A____");
    EXPECT_FALSE(trainer->display.avvioAbilitato);
    // After the two undos A is left, and vehicle 3 goes into the second place. AC departs from
    // ABC, so VPass is 0, and the C undone earlier must not linger in SeqIN.
    enter({3});
    EXPECT_EQ(strip(), "AC___");
    EXPECT_EQ(trainer->VPass, 0);
    EXPECT_FALSE(trainer->display.avvioAbilitato);
    EXPECT_TRUE(trainer->SeqIN[3].isEmpty());
    enter({2});
    EXPECT_EQ(strip(), "ACB__");
    EXPECT_TRUE(trainer->display.avvioAbilitato);
    // A vehicle entered twice is refused.
    trainer->Annulla();
    // Vehicle 3 is already on the strip and 604 allows no repeat, so the click changes nothing.
    enter({3});
    EXPECT_EQ(strip(), "AC___");
}

TEST_F(CrossTrainerTest, ALoadIsNeverEnteredTwiceAndAlwaysReleasesItsGuard) {
    int reentries = 0;
    // The callback asks for another load while the first is still opening its clip. A nested load
    // that got through would open a clip itself and call back again, so one call and IncExtract
    // still at 604 show that it was turned away.
    player.onOpen = [&](const QString&) {
        ++reentries;
        trainer->CaricaIncrocio("606");
    };
    load("604");
    EXPECT_EQ(reentries, 1);
    EXPECT_EQ(trainer->IncExtract, "604");
    EXPECT_FALSE(trainer->NonAncoraCaricato);
    // Cleared because the later loads would call it too, and because it holds a reference to a
    // local variable while the player belongs to the fixture.
    player.onOpen = nullptr;

    // A number the table lacks, and a clip that does not open: the next load still works.
    trainer->CaricaIncrocio("605");
    EXPECT_FALSE(trainer->NonAncoraCaricato);
    EXPECT_TRUE(logText().contains("Locate in db cross fallito! - Quale: 605"));
    player.openError = "rotto";
    trainer->CaricaIncrocio("606");
    EXPECT_FALSE(trainer->NonAncoraCaricato);
    // A clip that fails to open must not leave its name in the engine, and the guard has to be
    // down again for the retry below.
    EXPECT_TRUE(engine.CrossEngineInfo.FileName.isEmpty());
    player.openError.clear();
    trainer->CaricaIncrocio("606");
    EXPECT_EQ(trainer->IncExtract, "606");
    EXPECT_TRUE(player.opened.endsWith("Crs606.RKA"));
    // One box for the number the table lacks and one for the clip that did not open.
    EXPECT_EQ(boxes.shown.size(), 2);

    // Nothing on disk was renamed or unmasked.
    EXPECT_TRUE(QFile::exists(installPaths().PathCrs + "Crs604.RKA"));
    EXPECT_FALSE(QFile::exists(installPaths().PathCrs + "Crs604.AVI"));
}

TEST_F(CrossTrainerTest, PointerViewsSeekToTheVehicleAndToItsRightAndStayInTheClip) {
    load("604");
    trainer->HotspotMouseMove(2);
    EXPECT_EQ(player.frame, 2);
    trainer->HotspotMouseDown(2, true);
    // The last frames of the clip hold the right-hand views, one for each vehicle. Vehicle k of
    // three is at frames - 3 + k - 1, so vehicle 2 is at frames - 2.
    EXPECT_EQ(player.frame, player.frames - 3 + 1);
    EXPECT_EQ(trainer->ModoPrg, 9);
    trainer->HotspotMouseMove(1); // the right-hand view stays until the next click
    EXPECT_EQ(player.frame, player.frames - 2);
    trainer->SchermoMouseDown();
    EXPECT_EQ(player.frame, 0);
    EXPECT_EQ(trainer->ModoPrg, 0);

    // Marks past the clip's end are held to its last frame.
    player.frames = 100;
    engine.CrossEngineEndPos(5000);
    EXPECT_EQ(player.end, 99);
    engine.CrossEnginePosition(5000);
    EXPECT_EQ(player.frame, 99);
}

TEST_F(CrossTrainerTest, DestreShowsEveryVehicleShuffledAndItsRightHandView) {
    load("604");
    trainer->BtRightClick(true);
    EXPECT_TRUE(trainer->display.destreGiu);
    QString shown = strip().left(3);
    // The shuffle must not give away the answer, so the right order itself is not accepted as a
    // result.
    EXPECT_NE(shown, "ABC");
    QString sorted = shown;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, "ABC");
    trainer->Annulla(); // Backspace does nothing in "Destre"
    EXPECT_EQ(strip().left(3), shown);
    trainer->JfSLCancelClick(1);
    // The strip is shuffled, so the letter in the first place has to be turned back into its
    // vehicle number. If the strip shows CAB, C is at index 2 of ABC, k is 3 and the view is at
    // frames - 1.
    const int k = int(trainer->SqzExtract.indexOf(shown[0])) + 1;
    EXPECT_EQ(player.frame, player.frames - 3 + k - 1);
    // The place clicked stands out by its icon, while the others keep 44.
    EXPECT_NE(trainer->display.striscia[0].icona, 44);
    EXPECT_EQ(trainer->display.striscia[1].icona, 44);
    trainer->BtRightClick(false);
    EXPECT_EQ(strip(), "_____");
}

TEST_F(CrossTrainerTest, MenuDrawsAmongCrossroadsNotDoneAndStartsOverWhenAllAreDone) {
    // A table that holds three crossroads of the A and B menu.
    QList<TCrossRecord> three;
    for (const char* number : {"604", "606", "617"})
        three << demoOf(number).record;
    writeTable(three);
    start();
    // start() made a new trainer, so the menu set in SetUp() is gone and has to be chosen again.
    trainer->ModoMenu = mmAuto;
    std::set<QString> drawn;
    for (int i = 0; i < 3; ++i) {
        trainer->IncrocioCasuale();
        drawn.insert(trainer->IncExtract);
        enter({1, 2, 3});
        // 617 needs vehicle 1 again as its fourth before the order is complete.
        if (trainer->IncExtract == "617")
            enter({1});
        // With auto-advance on, the end of the clip would draw a crossroads by itself and the loop
        // would lose count of its three draws.
        ScopedOption option(Opzioni.Param_EBase, "PAutoAvanzamentoCross", "Disabilitato");
        trainer->SchermoClick();
        player.tick(1000);
    }
    EXPECT_EQ(drawn, (std::set<QString>{"604", "606", "617"}));
    EXPECT_EQ(trainer->display.svolte, 2); // counted at the load after each
    // The total is the length of the menu's list, not the number of records in the table.
    EXPECT_EQ(trainer->display.totale, 40);
    // The three available crossroads are done, so this draw clears the marks before it picks, and
    // the one picked is not marked yet.
    trainer->IncrocioCasuale();
    EXPECT_EQ(trainer->display.svolte, 0);
    EXPECT_FALSE(trainer->fatto(mmAuto, crosslists::positionOf(mmAuto, trainer->IncExtract.toInt())));
}

TEST_F(CrossTrainerTest, SpinnerAdjacentCellsAndSelectionFrame) {
    trainer->SSpinnerIncClick(605);
    EXPECT_EQ(trainer->IncExtract, "606");
    // The menu has four cells to a row, 71 apart across and 66 down. 606 is the second cell, so
    // the frame is at (2 * 71 - 64, 66 - 59) = (78, 7).
    EXPECT_EQ(trainer->display.selezione, QPoint(2 * 71 - 64, 1 * 66 - 59));
    // No number of the menu is reached from 700, so the crossroads stays as it was.
    trainer->SSpinnerIncClick(700);
    EXPECT_EQ(trainer->IncExtract, "606");
    trainer->IncrocioAdiacente(CrossTrainer::adPrima);
    EXPECT_EQ(trainer->IncExtract, "604");
    trainer->IncrocioAdiacente(CrossTrainer::adSu); // first row: nothing
    EXPECT_EQ(trainer->IncrocioCorrente, "604");
    trainer->IncrocioAdiacente(CrossTrainer::adPrima); // first cell: nothing
    EXPECT_EQ(trainer->IncrocioCorrente, "604");

    trainer->Bt_SoloQuizClick(true);
    EXPECT_EQ(trainer->ModoMenu, mmTutti);
    struct Case {
        int cell;
        QPoint frame;
        int scroll;
    };
    // Cell 28 is the fourth of row 7 and needs no scrolling. Cell 29 opens row 8, at 8 * 66 - 59 =
    // 469; the menu scrolls by 463 and the frame is drawn at 469 - 463 = 6.
    const Case cases[] = {{1, {7, 7}, 0},
                          {28, {4 * 71 - 64, 7 * 66 - 59}, 0},
                          {29, {7, 8 * 66 - 59 - 463}, 463},
                          {57, {7, 15 * 66 - 59 - 585}, 585}};
    for (const Case& c : cases) {
        trainer->PosizionaSelezione(c.cell);
        EXPECT_EQ(trainer->display.selezione, c.frame) << c.cell;
        EXPECT_EQ(trainer->display.scrollMenu, c.scroll) << c.cell;
        EXPECT_EQ(trainer->CrossSel, c.cell);
    }
    trainer->IncrocioCorrente = "686";
    trainer->IncrocioAdiacente(CrossTrainer::adGiu); // last row: nothing
    EXPECT_EQ(trainer->IncrocioCorrente, "686");
}

TEST_F(CrossTrainerTest, HelpShowsTheLineOfTheCrossroadsOrItsEmergency) {
    load("604");
    trainer->MostraAiutoClick();
    EXPECT_TRUE(trainer->display.aiutoVisibile);
    EXPECT_TRUE(trainer->display.testoAiuto.startsWith("Incrocio 604: "));
    trainer->MostraAiutoClick();
    EXPECT_FALSE(trainer->display.aiutoVisibile);
    EXPECT_TRUE(trainer->display.testoAiuto.isEmpty());

    // The emergency has a help line of its own, which is shown under the plain number 619.
    load("6190");
    trainer->MostraAiutoClick();
    EXPECT_TRUE(trainer->display.testoAiuto.startsWith("Incrocio 619: con sirena"));
    trainer->MostraAiutoClick();

    // Too short a help file: the error cue and nothing shown.
    trainer->ListaHelpMsg = QStringList{"Incrocio 604: corta"};
    trainer->MostraAiutoClick();
    EXPECT_FALSE(trainer->display.aiutoVisibile);
}

} // namespace

/*
 * Drives the crossroads trainer window by key and mouse events and checks the trainer's state, the
 * widgets and the frames of the clip. The fixture first resets the globals, then builds the demo
 * tree, points the install paths at it and plants a factory that hands the window a fake player. A
 * test sets its options, calls open(), which waits for the first crossroads, and then enters an
 * order of vehicles and starts it. Time in the clip passes only through the fake's tick(), so a
 * test decides when an animation runs and ends.
 */
#include "crossroads/FormCross.h"
#include "core/Globals.h"
#include "core/InstallPaths.h"
#include "core/StudentSession.h"
#include "crossroads/model/CrossLists.h"
#include "crossroads/model/CrossTable.h"
#include "dataset/ClientDataSet.h"
#include "demo/DemoCrossroads.h"
#include "settings/Opzioni.h"
#include "support/DemoTreeFixture.h"
#include "support/DesktopClose.h"
#include "support/FakeCrossPlayer.h"
#include "support/ScopedOption.h"
#include "widgets/DialogScript.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The trainer window on the small demo tree's table and help, its clips played by a fake.
class FormCrossTest : public testing::Test {
protected:
    void SetUp() override {
        // The reset has to come first: the paths and the quiz mode set below are global state too
        // and would be lost by a later one.
        ResetGlobalsForTesting();
        tree = std::make_unique<DemoTreeFixture>(folder);
        ASSERT_TRUE(tree->built()) << tree->error().toStdString();
        installPaths().PathPrg = tree->root() + QStringLiteral("Program/");
        installPaths().PathCrs = tree->root() + QStringLiteral("Cross/");
        QDir().mkpath(installPaths().PathCrs);
        for (const demo::DemoCrossroads& c : demo::demoCrossroads()) {
            // The clip is named after the first three characters of the number, so an emergency
            // variant such as 6190 shares Crs619.RKA with 619 and merely writes the same bytes
            // again.
            QFile clip(installPaths().PathCrs + QStringLiteral("Crs%1.RKA").arg(c.record.Incrocio.left(3)));
            ASSERT_TRUE(clip.open(QIODevice::WriteOnly));
            // The text is split in two because a hex escape takes in every hex digit that follows:
            // in one piece, the A would become part of the escape.
            clip.write("VT\xA7"
                       "Aclip");
        }
        studentSession().ModoQuiz = mqAuto;
        ASSERT_TRUE(master.LoadFromFile(tree->masterFile(mqAuto)));
        // The window owns the player it gets; the fixture keeps only a plain pointer to steer it,
        // valid as long as the window's player lives.
        TFormCross::playerFactory = [this](auto) {
            auto player = std::make_unique<FakeCrossPlayer>();
            fake = player.get();
            return player;
        };
    }
    void TearDown() override {
        // The window goes first, while the master data set and the globals it works with still
        // exist. The factory is static and holds a pointer to this fixture, so it must be emptied
        // before the next test.
        delete form;
        TFormCross::playerFactory = nullptr;
        ResetGlobalsForTesting();
    }

    void open() {
        form = new TFormCross;
        // The hook has to be in place before show(), since the first crossroads is loaded once the
        // event loop runs, which the wait below lets happen for up to three seconds.
        form->trainer().hooks.master = [this] { return &master; };
        form->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !form->trainer().IncExtract.isEmpty(); }, 3000));
    }
    // Press and release go straight to the window, whatever has the focus, and are handled before
    // this returns. Vehicle letters are recognised by `text`, not by the key code: tests below
    // send Key_A with "b" and "c".
    void key(Qt::Key k, const QString& text = {}) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
        QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, text);
        QApplication::sendEvent(form, &press);
        QApplication::sendEvent(form, &release);
    }
    // Opens a crossroads by number without going through the menu picture, so it also reaches
    // those the current menu does not show.
    void load(const QString& number) {
        form->trainer().IncrocioCorrente = number;
        form->trainer().CaricaIncrocio(number);
    }

    // Vehicles pressed and released on their areas in `order`, then "Avvio sequenza" clicked, all
    // with the mouse: the verdict must show and the clip play on from the start of the animation of
    // that order.
    void runByMouse(const QString& order, int verdict, int start) {
        CrossTrainer& t = form->trainer();
        SCOPED_TRACE(t.IncExtract.toStdString() + " " + order.toStdString());
        for (QChar letter : order) {
            // The place of a letter in Sequenza is the place of its area. With a letter that
            // occurs twice the first place is found both times, so the same area is clicked again.
            // `order` may use only letters of Sequenza, as any other would give the index -1.
            QWidget* area = form->Hotspot[t.record()->Sequenza.indexOf(letter)];
            ASSERT_TRUE(area->isVisible());
            QTest::mouseClick(area, Qt::LeftButton);
        }
        ASSERT_TRUE(form->SbAvvioInc->isEnabled());
        QTest::mouseClick(form->SbAvvioInc, Qt::LeftButton);
        // The verdict is 1 for a right order and 2 for a wrong one.
        EXPECT_EQ(t.display.esito, verdict);
        ASSERT_EQ(fake->current, mpPlaying);
        EXPECT_EQ(fake->frame, start);
        fake->tick(3);
        EXPECT_EQ(fake->frame, start + 3) << "the picture moves";
        // Far more frames than the animation has: it runs to its end, and only then are the
        // entered letters cleared.
        fake->tick(100000);
        EXPECT_EQ(form->JfLB[0]->text(), "") << "ready for the next try";
    }

    TestFolder folder;
    // Declared after `folder`, so it is destroyed before the folder it was built in.
    std::unique_ptr<DemoTreeFixture> tree;
    DialogScript boxes;
    ClientDataSet master;
    FakeCrossPlayer* fake = nullptr;
    // Made by open() or by the test itself and deleted in TearDown; closing the window only hides
    // it, which is why tests can still look into it afterwards.
    TFormCross* form = nullptr;
};

TEST_F(FormCrossTest, TheKeyTableActsOnRelease) {
    ScopedOption limit(Opzioni.Param_EBase, "PLimiteSoloCrossQuiz", "Disabilitata");
    // Without automatic advance the window stays on 604 after the right order, so the cleared
    // letters belong to the same crossroads.
    ScopedOption advance(Opzioni.Param_EBase, "PAutoAvanzamentoCross", "Disabilitato");
    open();
    CrossTrainer& t = form->trainer();
    EXPECT_EQ(t.ModoMenu, mmTutti);
    EXPECT_TRUE(form->Bt_SoloQuiz->isEnabled());
    load("604");
    key(Qt::Key_F7); // no emergency here
    EXPECT_EQ(t.IncExtract, "604");
    key(Qt::Key_B, "b");
    key(Qt::Key_A, "a");
    // The first slot shows the letter entered first, as a capital. Two letters are in, so it takes
    // two Backspaces to empty it.
    EXPECT_EQ(form->JfLB[0]->text(), "B");
    key(Qt::Key_Backspace);
    key(Qt::Key_Backspace);
    EXPECT_EQ(form->JfLB[0]->text(), "");
    for (const char* letter : {"a", "b", "c"})
        key(Qt::Key_A, QLatin1String(letter));
    EXPECT_TRUE(form->SbAvvioInc->isEnabled());
    key(Qt::Key_Return);
    EXPECT_EQ(fake->current, mpPlaying);
    EXPECT_EQ(t.display.esito, 1);
    fake->tick(1000);
    EXPECT_EQ(form->JfLB[0]->text(), "");

    load("619");
    EXPECT_TRUE(form->Pn_EMR->isVisible());
    key(Qt::Key_F7);
    // The emergency variant has the number of its crossroads with a 0 added: 619 becomes 6190.
    EXPECT_EQ(t.IncExtract, "6190");

    key(Qt::Key_F11); // the menu of the A and B questions
    EXPECT_EQ(t.ModoMenu, mmAuto);
    EXPECT_EQ(form->Bt_SoloQuiz->text(), "Solo precedenze del quiz A e B");

    key(Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(form->engine().CrossEngineInfo.FileName.isEmpty());
    // The player still exists here because the window is only hidden; what must be gone is the
    // clip it had open.
    EXPECT_TRUE(fake->opened.isEmpty());
}

TEST_F(FormCrossTest, TheSchoolsLimitShowsTheAmMenuAndLocksTheToggleAndItsKey) {
    ScopedOption limit(Opzioni.Param_EBase, "PLimiteSoloCrossQuiz", "Abilitata");
    studentSession().ModoQuiz = mqAm;
    open();
    CrossTrainer& t = form->trainer();
    EXPECT_EQ(t.ModoMenu, mmCiclo);
    EXPECT_FALSE(form->Bt_SoloQuiz->isEnabled());
    EXPECT_EQ(form->Bt_SoloQuiz->text(), "Solo precedenze dei quiz AM");
    EXPECT_EQ(form->ScrollMenu->height(), 269);
    // F11 is the key of the locked button and must be refused as well, or the limit could be
    // passed from the keyboard.
    key(Qt::Key_F11);
    EXPECT_EQ(t.ModoMenu, mmCiclo);
    // Clicks low in the AM menu picture are ignored.
    const QString before = t.IncExtract;
    t.CrossSel = 1;
    // 270 lies one past the height of 269 checked above.
    t.MenuClick(270);
    EXPECT_EQ(t.IncExtract, before);
}

TEST_F(FormCrossTest, SelectionFrameAndMenuScroll) {
    ScopedOption limit(Opzioni.Param_EBase, "PLimiteSoloCrossQuiz", "Disabilitata");
    open();
    CrossTrainer& t = form->trainer();
    struct Case {
        int cell;
        int scroll;
    };
    for (const Case& c : {Case{1, 0}, Case{28, 0}, Case{29, 463}, Case{57, 585}}) {
        t.PosizionaSelezione(c.cell);
        // Cells count from 1, four to a row, each 71 by 66 pixels. Cell 29 is row 8, column 1: x
        // is 71 - 64 = 7, and y is 8 * 66 - 59 - 463 = 6. The scroll is subtracted because the
        // frame is placed in the visible part, not in the whole picture.
        const int row = (c.cell - 1) / 4 + 1;
        const int column = (c.cell - 1) % 4 + 1;
        EXPECT_EQ(form->JfS_SELECT->pos(), QPoint(column * 71 - 64, row * 66 - 59 - c.scroll)) << c.cell;
        EXPECT_EQ(form->ScrollMenu->verticalScrollBar()->value(), c.scroll) << c.cell;
    }
    load("604");
    key(Qt::Key_Up); // first row
    EXPECT_EQ(t.IncExtract, "604");
}

TEST_F(FormCrossTest, HelpVereAndTheCounter) {
    ScopedOption limit(Opzioni.Param_EBase, "PLimiteSoloCrossQuiz", "Abilitata");
    ScopedOption advance(Opzioni.Param_EBase, "PAutoAvanzamentoCross", "Abilitato");
    open();
    CrossTrainer& t = form->trainer();
    EXPECT_EQ(t.ModoMenu, mmAuto);
    load("604");
    key(Qt::Key_F8);
    EXPECT_TRUE(form->LbAiuto->isVisible());
    EXPECT_TRUE(form->LbAiuto->text().startsWith("Incrocio 604: "));
    key(Qt::Key_F8);
    EXPECT_FALSE(form->LbAiuto->isVisible());
    // Hiding the help also empties it, so no text of an earlier crossroads is left behind.
    EXPECT_TRUE(form->LbAiuto->text().isEmpty());

    ASSERT_TRUE(form->BtTrue->isEnabled());
    key(Qt::Key_F10);
    EXPECT_TRUE(form->PnVere->isVisible());
    ASSERT_GE(form->ListVere->count(), 1);
    EXPECT_TRUE(form->ListVere->item(0)->text().contains(") Nell'incrocio in figura il veicolo A passa per primo"));
    EXPECT_TRUE(form->lineaAiuto().startsWith("Una domanda trovata nel blocco "));
    key(Qt::Key_F10);
    EXPECT_FALSE(form->PnVere->isVisible());

    // Two crossroads done: each right order moves on to another.
    for (int done = 0; done < 2; ++done) {
        // Read anew in each round, because finishing a crossroads brings up another that may have
        // a different number of vehicles. HotspotClick counts from 1, unlike the Hotspot list, and
        // going from 1 to n gives the right order.
        const int n = t.NumeroVeicoli;
        for (int k = 1; k <= n; ++k)
            t.HotspotClick(k);
        // In 617 the first vehicle moves twice, so it is clicked once more after the others.
        if (t.IncExtract == "617")
            t.HotspotClick(1);
        key(Qt::Key_Return);
        fake->tick(1000);
    }
    EXPECT_TRUE(form->LbContatore->text().contains("2 / 40")) << form->LbContatore->text().toStdString();
}

TEST_F(FormCrossTest, WithoutATableTheWindowShowsNothingOfItsOwnAndStillCloses) {
    // The table must go before the window is made. open() is not used here, as it waits for a
    // crossroads that cannot come.
    QFile::remove(installPaths().PathPrg + "rk_cross.cds");
    form = new TFormCross;
    form->show();
    // Gives the delayed loading time to run, so that the checks see its outcome and not merely a
    // window that has not started yet.
    QTest::qWait(300);
    EXPECT_FALSE(form->GbPrecedenza->isVisible());
    EXPECT_TRUE(form->BtMenu->isVisible());
    EXPECT_TRUE(form->trainer().IncExtract.isEmpty());
    key(Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
}

// The demo's table holds every crossroads of the menus a school opens by default, and each plays by
// mouse alone: chosen in the menu picture (those off the A and B menu by number), its vehicles
// clicked in the right order and then in a wrong one, "Avvio sequenza" clicked.
TEST_F(FormCrossTest, EveryDemoCrossroadsRunsByMouse) {
    ScopedOption limit(Opzioni.Param_EBase, "PLimiteSoloCrossQuiz", "Abilitata");
    ScopedOption advance(Opzioni.Param_EBase, "PAutoAvanzamentoCross", "Disabilitato");
    TCrossTable table;
    ASSERT_TRUE(table.Open(installPaths().PathPrg + "rk_cross.cds"));
    for (TModoMenu menu : {mmAuto, mmCiclo})
        for (int number : crosslists::numbers(menu))
            EXPECT_TRUE(table.Locate(QString::number(number))) << number;

    open();
    CrossTrainer& t = form->trainer();
    ASSERT_EQ(t.ModoMenu, mmAuto);
    const QList<int>& menu = crosslists::numbers(mmAuto);
    for (const demo::DemoCrossroads& c : demo::demoCrossroads()) {
        const TCrossRecord& r = c.record;
        // Emergency variants are not chosen directly; one is reached through its crossroads at the
        // end of the test.
        if (crosslists::isEmergencyVariant(r.Incrocio.toInt()))
            continue;
        const int cell = int(menu.indexOf(r.Incrocio.toInt()));
        if (cell >= 0) {
            // Here cells count from 0, and 30 pixels in from the corner lies well inside one. Cell
            // 5 is column 1, row 1, so the point is (101, 96).
            const QPointF at((cell % 4) * 71 + 30, (cell / 4) * 66 + 30);
            QMouseEvent move(QEvent::MouseMove, at, form->ImgMenu->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                             Qt::NoModifier);
            // The move comes first because it selects the cell under the pointer, which the click
            // then opens.
            QApplication::sendEvent(form->ImgMenu, &move);
            QTest::mouseClick(form->ImgMenu, Qt::LeftButton, {}, at.toPoint());
        } else {
            load(r.Incrocio);
        }
        ASSERT_EQ(t.IncrocioCorrente, r.Incrocio);
        const int n = int(r.Sequenza.size());
        // The animation of the right order starts just after as many frames as there are letters:
        // with three letters it is frame 4.
        runByMouse(r.Sequenza, 1, n + 1);
        const QString unique = [&] {
            QString letters;
            for (QChar letter : r.Sequenza)
                if (!letters.contains(letter))
                    letters += letter;
            return letters;
        }();
        // Each vehicle once, in reverse: from "ABA" the letters are "AB" and the wrong order is
        // "BA". The record must have an animation for this order too, and its start is looked up
        // there.
        QString wrong = unique;
        std::reverse(wrong.begin(), wrong.end());
        const TCrossSegment segment = segmentFor(r, wrong);
        ASSERT_TRUE(segment.found) << r.Incrocio.toStdString();
        runByMouse(wrong, 2, segment.start);
    }

    // With the emergency on, the order that lets the emergency vehicle go first.
    load("619");
    QTest::mouseClick(form->ImgEMR, Qt::LeftButton);
    ASSERT_EQ(t.IncExtract, "6190");
    // The record is read after the switch, so Seq_2 comes from 6190 and not from 619.
    runByMouse(t.record()->Seq_2, 1, 888);
}

// The desktop's close button is "Menu": the running sequence stopped, its clip let go.
TEST_F(FormCrossTest, TheDesktopsCloseLeavesAsMenuDoes) {
    open();
    load("604");
    for (const char* letter : {"a", "b", "c"})
        key(Qt::Key_A, QLatin1String(letter));
    key(Qt::Key_Return);
    ASSERT_EQ(fake->current, mpPlaying);
    // The close request itself is answered with false, yet the window hides: it leaves by its own
    // way out and is not destroyed, so the checks below and TearDown can still use it.
    EXPECT_FALSE(closeFromDesktop(form));
    QCoreApplication::processEvents();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(form->engine().CrossEngineInfo.FileName.isEmpty());
    EXPECT_TRUE(fake->opened.isEmpty());
}

} // namespace

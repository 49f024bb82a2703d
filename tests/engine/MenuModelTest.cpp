/*
 * Drives the menu model with no window: a test builds question counts, passes them through
 * shownWith, then clicks or releases keys and reads the public fields back. The counts and the
 * exam constraint decide what is enabled or locked. A choice then has two parts, the base in
 * OutMenuSs and the order in OutMenuOs, and okEnabled tells whether together they are complete.
 */
#include "engine/MenuModel.h"
#include "engine/ConteggioDomande.h"

#include <gtest/gtest.h>

namespace {

// An archive of 200 normal, 100 difficult and 300 exam questions with nothing done.
TConteggioDomande freshCounts() {
    TConteggioDomande counts;
    counts.TotNormali = 200;
    counts.TotDifficili = 100;
    counts.TotEsame = 300;
    counts.NumSchede = QStringLiteral("0");
    return counts;
}

// Order matters: the edition and media flags are set before beginShow, the counts go in between
// beginShow and finishShow, and AzzeraSelezione comes last so that a test starts with nothing
// chosen. The 10 is the number of sheets that NumSchede is measured against.
MenuModel shownWith(const TConteggioDomande& counts, MenuModel::ExamConstraint constraint, bool stick = false) {
    MenuModel menu;
    menu.stickEdition = stick;
    menu.mediaPresent = true;
    menu.beginShow();
    menu.applyCounts(counts, constraint, 10);
    menu.finishShow(true, true);
    menu.AzzeraSelezione();
    return menu;
}

TEST(MenuModelTest, ExamAccessConstraint) {
    struct Case {
        const char* what;
        int normaliDone, difficiliDone, esameDone;
        MenuModel::ExamConstraint constraint;
        bool stick;
        bool examEnabled;
    };
    // A constraint is a base plus the minimum done in it, and the minimum is inclusive: 119 of 120
    // keeps the exam closed, 120 opens it. Only the named base counts, so 120 normal ones do not
    // help a difficult constraint standing at 119. A minimum of 0 asks for nothing, yet the exam
    // still closes when all 300 exam questions are done.
    const Case cases[] = {
        {"no constraint", 0, 0, 0, {tsNormale, 0}, false, true},
        {"119 of 120 normal", 119, 0, 0, {tsNormale, 120}, false, false},
        {"120 of 120 normal", 120, 0, 0, {tsNormale, 120}, false, true},
        {"difficult ones count", 120, 119, 0, {tsDifficile, 120}, false, false},
        {"difficult 120", 0, 100, 0, {tsDifficile, 100}, false, true},
        {"no exam question left", 120, 0, 300, {tsNormale, 0}, false, false},
        {"stick ignores the options", 0, 0, 0, MenuModel::constraintFor(omCustomKey, "Normali", " 120 "), true, true},
    };
    for (const Case& c : cases) {
        TConteggioDomande counts = freshCounts();
        counts.SvolteNormali = c.normaliDone;
        counts.SvolteDifficili = c.difficiliDone;
        counts.SvolteEsame = c.esameDone;
        MenuModel menu = shownWith(counts, c.constraint, c.stick);
        EXPECT_EQ(menu.exam.enabled, c.examEnabled) << c.what;
        // The click must respect the enabled state by itself: on a disabled exam button it may not
        // leave msEsame behind.
        menu.examButtonClick();
        EXPECT_EQ(menu.OutMenuSs == msEsame, c.examEnabled) << c.what;
    }
    // The option arrives as text, and the blanks around " 120 " must not stop it from becoming
    // 120.
    const MenuModel::ExamConstraint fromOptions = MenuModel::constraintFor(omStandAlone, "Difficili", " 120 ");
    EXPECT_EQ(fromOptions.base, tsDifficile);
    EXPECT_EQ(fromOptions.minDomande, 120);
}

TEST(MenuModelTest, EverythingDoneLocksAllButTheStickBase) {
    TConteggioDomande counts = freshCounts();
    counts.SvolteNormali = 200;
    counts.SvolteDifficili = 100;
    // Equal to the sheet total in shownWith, so no sheet is left. SvolteEsame is not touched here:
    // the sheet count alone closes the exam panel, as the change to "9" below shows by opening it
    // again.
    counts.NumSchede = QStringLiteral("10");
    const MenuModel school = shownWith(counts, {tsNormale, 0});
    EXPECT_TRUE(school.EpBase.locked);
    EXPECT_TRUE(school.EpEsame.locked);
    EXPECT_TRUE(school.EpMultimedia.locked);
    EXPECT_TRUE(school.esauriteShown);

    // Same counts, but the stick edition keeps the base panel usable and does not show the
    // exhausted notice.
    const MenuModel stick = shownWith(counts, {tsNormale, 0}, true);
    EXPECT_FALSE(stick.EpBase.locked);
    EXPECT_TRUE(stick.EpBase.enabled);
    EXPECT_FALSE(stick.esauriteShown);

    counts.NumSchede = QStringLiteral("9");
    const MenuModel oneSheetLeft = shownWith(counts, {tsNormale, 0});
    EXPECT_FALSE(oneSheetLeft.EpEsame.locked);
    EXPECT_FALSE(oneSheetLeft.EpMultimedia.locked);
    EXPECT_FALSE(oneSheetLeft.esauriteShown);
}

TEST(MenuModelTest, ChoicesKeysAndOkButton) {
    TConteggioDomande counts = freshCounts();
    counts.SvolteNormali = 200; // NORMALI disabled: the order keys start from DIFFICILI
    MenuModel menu = shownWith(counts, {tsNormale, 0});

    // An order key pressed with no base chosen also picks the first enabled base. NORMALI is used
    // up at 200 of 200, so index 1 is taken and index 0 is dimmed.
    menu.keyRelease(Qt::Key_5, 0);
    EXPECT_EQ(menu.OutMenuSs, msDifficili);
    EXPECT_EQ(menu.OutMenuOs, toArgomentoMista);
    EXPECT_EQ(menu.base[1].color, MenuModel::kChosen);
    EXPECT_EQ(menu.base[0].color, MenuModel::kDimmed);
    EXPECT_TRUE(menu.okEnabled);

    menu.AzzeraSelezione();
    // A base without an order is only half a choice, so OK stays off and Return does nothing until
    // an order key is pressed.
    menu.keyRelease(Qt::Key_1, 0); // a disabled button still answers its key
    EXPECT_EQ(menu.OutMenuSs, msNormali);
    EXPECT_FALSE(menu.okEnabled);
    EXPECT_EQ(menu.keyRelease(Qt::Key_Return, 0), MenuModel::KeyAction::None);
    // The option is read when the key is handled: the same key 5 gave toArgomentoMista above and
    // gives toArgSequenziale now.
    menu.ordineArgomento = QStringLiteral("Sequenziale");
    menu.keyRelease(Qt::Key_5, 0);
    EXPECT_EQ(menu.OutMenuOs, toArgSequenziale);
    EXPECT_EQ(menu.keyRelease(Qt::Key_Return, 0), MenuModel::KeyAction::Ok);

    // Video needs no order, so OK is on at once. Choosing it expands the multimedia panel and
    // collapses the base one, which is why key 6 is ignored next.
    menu.keyRelease(Qt::Key_9, 0);
    EXPECT_EQ(menu.OutMenuSs, msVideo);
    EXPECT_TRUE(menu.okEnabled);
    EXPECT_TRUE(menu.EpMultimedia.expanded);
    EXPECT_FALSE(menu.EpBase.expanded);
    menu.keyRelease(Qt::Key_6, 0); // the base panel is collapsed: no order key
    EXPECT_EQ(menu.OutMenuOs, toNulla);
    EXPECT_EQ(menu.keyRelease(Qt::Key_Escape, 0), MenuModel::KeyAction::LogOut);
    EXPECT_EQ(menu.keyRelease(Qt::Key_X, 1), MenuModel::KeyAction::None);
    EXPECT_EQ(menu.keyRelease(Qt::Key_X, 2), MenuModel::KeyAction::Debug);
}

TEST(MenuModelTest, OrderWithNoBaseAvailableChoosesNothing) {
    TConteggioDomande counts = freshCounts();
    counts.SvolteNormali = 200;
    counts.SvolteDifficili = 100;
    MenuModel menu = shownWith(counts, {tsNormale, 0}, true); // the stick keeps the base panel open
    // Both bases are used up (200 of 200 and 100 of 100), so the order has no base to fall back
    // on. It must not be kept alone, or OutMenuOs would hold an order with no base.
    menu.orderClick(1);
    EXPECT_EQ(menu.OutMenuSs, msNone);
    EXPECT_EQ(menu.OutMenuOs, toNulla);
    EXPECT_FALSE(menu.okEnabled);
}

} // namespace

/*
 * Checks stepping through the wrong answers of a scored exam sheet. BtErrorSimPostStep and
 * BtErrorSimPreStep move ProgressivoErrori along the error list in the scoring object, return the
 * sheet position found there plus 100, and update the button layout they are given. The layout
 * must first come from reviewButtonsAtHandOver, and the same flag for a further sheet goes to it
 * and to the steps.
 */
#include "engine/ErrorReview.h"
#include "engine/QuizSession.h"
#include "engine/Scoring.h"

#include <gtest/gtest.h>

namespace {

// A scored sheet whose wrong answers are at `positions`.
struct ReviewedSheet {
    // The increment comes before the store, so the list is filled from index 1 and the counter
    // ends as the number of errors: {4, 9, 21} takes slots 1 to 3.
    explicit ReviewedSheet(std::initializer_list<int> positions) {
        for (int position : positions)
            scoring.ArrErroriEsame[static_cast<std::size_t>(++scoring.TotaleErroriSkeda)] = position;
    }
    QuizSession session;
    // Built from session, so it must stay declared after it: members are initialised in
    // declaration order.
    ExamScoring scoring{session};
    TReviewButtons buttons = reviewButtonsAtHandOver(true);
};

TEST(ErrorReview, SingleErrorShowsAGreyPreviousButtonAndNoNext) {
    for (const bool nuova : {true, false}) {
        ReviewedSheet sheet{7};
        sheet.buttons = reviewButtonsAtHandOver(nuova);
        EXPECT_EQ(BtErrorSimPostStep(sheet.scoring, nuova, sheet.buttons), 107);
        EXPECT_EQ(sheet.scoring.ProgressivoErrori, 1);
        EXPECT_TRUE(sheet.buttons.preVisible);
        EXPECT_FALSE(sheet.buttons.preEnabled);
        EXPECT_FALSE(sheet.buttons.postVisible);
        EXPECT_FALSE(sheet.buttons.postEnabled);
        EXPECT_EQ(sheet.buttons.nuovaVisible, nuova);
        // 130 is also the place of the next button, which is hidden when there is a single error.
        EXPECT_EQ(sheet.buttons.nuovaLeft, 130) << "beside the previous button";
    }
}

TEST(ErrorReview, StepsThroughTheErrorsWithinTheirRange) {
    ReviewedSheet sheet{4, 9, 21};
    TReviewButtons& b = sheet.buttons;

    // The first forward step enters the list instead of moving along it: it shows error 1, at
    // position 4, hence 104.
    EXPECT_EQ(BtErrorSimPostStep(sheet.scoring, true, b), 104);
    EXPECT_TRUE(b.preVisible && b.preEnabled && b.postVisible && b.postEnabled);
    EXPECT_FALSE(b.nuovaVisible);
    EXPECT_EQ(b.preLeft, 17);
    EXPECT_EQ(b.postLeft, 130);

    EXPECT_EQ(BtErrorSimPostStep(sheet.scoring, true, b), 109);
    EXPECT_EQ(BtErrorSimPostStep(sheet.scoring, true, b), 121);
    EXPECT_FALSE(b.postVisible) << "the last error: \"Nuova\" takes the next button's place";
    EXPECT_TRUE(b.nuovaVisible);
    EXPECT_EQ(BtErrorSimPostStep(sheet.scoring, true, b), 121) << "never past the last error";
    EXPECT_EQ(sheet.scoring.ProgressivoErrori, 3);

    EXPECT_EQ(BtErrorSimPreStep(sheet.scoring, true, b), 109);
    EXPECT_TRUE(b.preVisible && b.preEnabled && b.postVisible && b.postEnabled);
    EXPECT_FALSE(b.nuovaVisible);

    // Returning to the first error differs from arriving there by the first forward step: the
    // previous button now disappears and "Nuova" takes its place at 17.
    EXPECT_EQ(BtErrorSimPreStep(sheet.scoring, true, b), 104);
    EXPECT_FALSE(b.preVisible) << "back at the first error";
    EXPECT_TRUE(b.postVisible && b.postEnabled);
    EXPECT_TRUE(b.nuovaVisible);
    EXPECT_EQ(b.nuovaLeft, 17);
    EXPECT_EQ(BtErrorSimPreStep(sheet.scoring, true, b), 104) << "never before the first error";
}

TEST(ErrorReview, LastErrorWithoutAnotherSheetOnlyGreysTheNextButton) {
    ReviewedSheet sheet{2, 5};
    sheet.buttons = reviewButtonsAtHandOver(false);
    // Only moves to the first error, position 2; the next step is the one that reaches the end.
    BtErrorSimPostStep(sheet.scoring, false, sheet.buttons);
    EXPECT_EQ(BtErrorSimPostStep(sheet.scoring, false, sheet.buttons), 105);
    EXPECT_TRUE(sheet.buttons.postVisible);
    EXPECT_FALSE(sheet.buttons.postEnabled);
    EXPECT_FALSE(sheet.buttons.nuovaVisible);

    // With no further sheet on offer, stepping back to the first error must not bring up "Nuova"
    // as it does when there is one.
    EXPECT_EQ(BtErrorSimPreStep(sheet.scoring, false, sheet.buttons), 102);
    EXPECT_FALSE(sheet.buttons.nuovaVisible);
}

} // namespace

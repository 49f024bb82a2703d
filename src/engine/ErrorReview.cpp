/*
 * Moves through the wrong questions of a scored sheet without touching widgets. Each step first
 * moves ProgressivoErrori, then derives the buttons from the new position, and finally turns that
 * position into a navigation step. The caller keeps the TReviewButtons between steps, since a step
 * sets just the fields it changes.
 */
#include "engine/ErrorReview.h"

#include "engine/Scoring.h"

#include <QtGlobal>

namespace {

constexpr int kMargin = 17;
constexpr int kButtonWidth = 96;
constexpr int kSecondLeft = kMargin + kButtonWidth + kMargin; // right of the previous-error button
constexpr int kToQuestion = 100;                              // NavigaDomandaEsame(100 + n) shows question n

// ProgressivoErrori indexes ArrErroriEsame directly, so error 1 is read from slot 1. If slot 2
// holds question 17, the step at error 2 is 117. The clamp keeps the index inside the array.
int stepToCurrentError(const ExamScoring& scoring) {
    const int entry = qBound(0, scoring.ProgressivoErrori, int(scoring.ArrErroriEsame.size()) - 1);
    return scoring.ArrErroriEsame[static_cast<std::size_t>(entry)] + kToQuestion;
}

} // namespace

TReviewButtons reviewButtonsAtHandOver(bool nuovaPossibile) {
    TReviewButtons buttons;
    buttons.postVisible = true;
    buttons.postEnabled = true;
    buttons.postLeft = kSecondLeft;
    buttons.nuovaVisible = nuovaPossibile;
    return buttons;
}

int BtErrorSimPostStep(ExamScoring& scoring, bool nuovaPossibile, TReviewButtons& buttons) {
    buttons.preLeft = kMargin;
    buttons.postLeft = kSecondLeft;
    buttons.preEnabled = true;
    buttons.postEnabled = true;
    // The position stops at the total: with 3 errors, 2 becomes 3 and a further step stays at 3.
    scoring.ProgressivoErrori = qMin(scoring.ProgressivoErrori + 1, scoring.TotaleErroriSkeda);
    const bool last = scoring.ProgressivoErrori == scoring.TotaleErroriSkeda;
    if (scoring.TotaleErroriSkeda == 1 || last) {
        buttons.nuovaVisible = nuovaPossibile;
        buttons.nuovaLeft = kSecondLeft;
        // With a single error the next button always goes; on the last of several it only
        // greys out unless "Nuova" takes its place.
        if (scoring.TotaleErroriSkeda == 1 || buttons.nuovaVisible)
            buttons.postVisible = false;
        buttons.postEnabled = false;
    } else {
        buttons.nuovaVisible = false;
        buttons.postVisible = true;
    }
    buttons.preVisible = true;
    // A single error has nothing before it, so the previous button shows greyed.
    buttons.preEnabled = scoring.TotaleErroriSkeda > 1;
    return stepToCurrentError(scoring);
}

int BtErrorSimPreStep(ExamScoring& scoring, bool nuovaPossibile, TReviewButtons& buttons) {
    scoring.ProgressivoErrori = qMax(scoring.ProgressivoErrori - 1, 1);
    if (scoring.ProgressivoErrori == 1) {
        // On the first error the previous button disappears and "Nuova" takes its left edge.
        buttons.nuovaLeft = kMargin;
        buttons.nuovaVisible = nuovaPossibile;
        buttons.preVisible = false;
        buttons.postVisible = true;
        buttons.postEnabled = true;
    } else {
        buttons.nuovaVisible = false;
        buttons.preVisible = true;
        buttons.preEnabled = true;
        buttons.postVisible = true;
        buttons.postEnabled = scoring.ProgressivoErrori < scoring.TotaleErroriSkeda;
    }
    return stepToCurrentError(scoring);
}

#pragma once

class ExamScoring;

// The buttons of the quiz form's error review of a scored sheet: previous error, next error and
// new sheet, with their left edges in the review panel.
struct TReviewButtons {
    bool preVisible = false;
    bool preEnabled = false;
    int preLeft = 17;
    bool postVisible = false;
    bool postEnabled = false;
    int postLeft = 17;
    bool nuovaVisible = false;
    int nuovaLeft = 17;
    bool operator==(const TReviewButtons&) const = default;
};

// Where the review starts when the sheet hands over: only the next-error button, and "Nuova" when
// another sheet can be drawn.
TReviewButtons reviewButtonsAtHandOver(bool nuovaPossibile);

// "Errore" forward and back: move ProgressivoErrori within 1..TotaleErroriSkeda, set the buttons
// and return the NavigaDomandaEsame step that shows the wrong question reached. "Nuova" shows on
// the first and on the last wrong question when another sheet can be drawn.
int BtErrorSimPostStep(ExamScoring& scoring, bool nuovaPossibile, TReviewButtons& buttons);
int BtErrorSimPreStep(ExamScoring& scoring, bool nuovaPossibile, TReviewButtons& buttons);

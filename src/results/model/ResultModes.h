#pragma once

// The three ways the results window shows a student's work.
enum TResultModes : int {
    rmLegacy,     // exam sheets sheet by sheet, a window of sheets panned along them
    rmEsame,      // exam sheets over time, paged, with the time line that sets the threshold
    rmStatistica, // every kind of question over a chosen period
};

// Index of the kind selector: what the window looks at, and where it was opened from.
enum TTipoRisultati : int {
    trAndamentoGenerale = 0,
    trDomandeNormali = 1,
    trDomandeDifficili = 2,
    trSchedeEsame = 3,
};

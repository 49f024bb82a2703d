#pragma once

#include "engine/Scoring.h"

#include <QString>

#include <functional>

class QWidget;
class RandomSource;

// What the exam dispatcher asks of the quiz form and of the windows; an empty hook does nothing
// (or the default named below).
struct TDispatcherHooks {
    std::function<void()> pulisciInterfaccia;
    // The program-wide instance of an exam window, null when there is none. The window layer
    // answers it (the engine knows no window), so empty means no window to show.
    std::function<QWidget*(TFinestraEsame)> finestra;
    // Shows a window modally and returns once it has closed.
    std::function<void(QWidget*)> mostraModale;
    // The quiz form's error review panel is showing (the student chose the review).
    std::function<bool()> correzioneVisibile;
    std::function<void()> gotoMenuGenerale;
};

// "FormSchedaEsame", "FNewSim" ...: the object name of the window.
QString NomeFinestraEsame(TFinestraEsame finestra);

// Runs one exam of the current ModoQuiz: shuffles the mode's chapters, shows the mode's exam window
// modally and then goes back to the main menu, unless the internal menu is on or the student went
// into the error review. Always true.
bool AvviaSimulazioneEsame(ExamScoring& scoring, RandomSource& random, const TDispatcherHooks& hooks);

#pragma once

#include "engine/Scoring.h"

class QWidget;

// Registers the engine's long-lived windows and what the login window asks of the quiz form.
void registerEngineForms();

// The top-level exam window whose object name is NomeFinestraEsame(finestra), null when none.
QWidget* finestraEsameDiProgramma(TFinestraEsame finestra);
// Every exam window the program has made.
QList<QWidget*> finestreEsameDiProgramma();

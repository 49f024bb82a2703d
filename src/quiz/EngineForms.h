#pragma once

#include "engine/Scoring.h"

class QWidget;

// Registers the engine's long-lived windows and what the login window asks of the quiz form.
void registerEngineForms();

// The top-level exam window whose object name is NomeFinestraEsame(finestra), made now when the
// program registered it to be made on first use; null when there is none.
QWidget* finestraEsameDiProgramma(TFinestraEsame finestra);
// Every exam window the program has made so far.
QList<QWidget*> finestreEsameDiProgramma();

#pragma once

#include "shell/FormsRegistry.h"
#include "simulators/SingleStatementExamWindow.h"

// The A/B exam window of the older layout: 30 questions in 20 minutes, three groups of ten.
class TFNewSim : public SingleStatementExamWindow {
    Q_OBJECT
public:
    static constexpr ProgramForm kForm = ProgramForm::NewSim;

    TFNewSim();
    ~TFNewSim() override;

    // Its values, log words and tab layout.
    static TVarianteEsame Variante();
};

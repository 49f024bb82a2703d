#pragma once

#include "shell/FormsRegistry.h"
#include "simulators/OlderLayoutVariants.h"

// The older-layout exam window of the licence revisions: 20, 30 or 40 questions.
class TFSimRev : public SingleStatementExamWindow {
    Q_OBJECT
public:
    static constexpr ProgramForm kForm = ProgramForm::SimRev;

    TFSimRev();
    ~TFSimRev() override;

    static TVarianteEsame Variante() { return VarianteVecchioLayout(TFinestraVariante::Rev); }
};

#pragma once

#include "shell/FormsRegistry.h"
#include "simulators/OlderLayoutVariants.h"

// The older-layout exam window of the C1, C, D1 and D licences and their extensions: 10, 20 or 40 questions.
class TFSimCde : public SingleStatementExamWindow {
    Q_OBJECT
public:
    static constexpr ProgramForm kForm = ProgramForm::SimCde;

    TFSimCde();
    ~TFSimCde() override;

    static TVarianteEsame Variante() { return VarianteVecchioLayout(TFinestraVariante::Cde); }
};

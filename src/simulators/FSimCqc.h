#pragma once

#include "shell/FormsRegistry.h"
#include "simulators/OlderLayoutVariants.h"

// The older-layout exam window of the driver qualification certificates (CQC): 30, 40 or 70 questions, up to 90
// minutes.
class TFSimCqc : public SingleStatementExamWindow {
    Q_OBJECT
public:
    static constexpr ProgramForm kForm = ProgramForm::SimCqc;

    TFSimCqc();
    ~TFSimCqc() override;

    static TVarianteEsame Variante() { return VarianteVecchioLayout(TFinestraVariante::Cqc); }
};

#pragma once

#include "simulators/OlderLayoutVariants.h"

class TFSimRev;
extern TFSimRev* FSimRev;

// The older-layout exam window of the licence revisions: 20, 30 or 40 questions.
class TFSimRev : public SingleStatementExamWindow {
    Q_OBJECT
public:
    TFSimRev();
    ~TFSimRev() override;

    static TVarianteEsame Variante() { return VarianteVecchioLayout(TFinestraVariante::Rev); }
};

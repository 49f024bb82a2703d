#pragma once

#include "simulators/SingleStatementExamWindow.h"

class TFNewSim;
extern TFNewSim* FNewSim;

// The A/B exam window of the older layout: 30 questions in 20 minutes, three groups of ten.
class TFNewSim : public SingleStatementExamWindow {
    Q_OBJECT
public:
    TFNewSim();
    ~TFNewSim() override;

    // Its values, log words and tab layout.
    static TVarianteEsame Variante();
};

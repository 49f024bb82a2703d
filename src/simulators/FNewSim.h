#pragma once

#include "shell/GlobalForm.h"

class TFNewSim;
extern TFNewSim* FNewSim;

// The A/B exam window.
class TFNewSim : public TGlobalForm<TFNewSim> {
    Q_OBJECT
public:
    bool AutoReplySkEs = false; // debug: the sheet answers itself

    TFNewSim();
};

#pragma once

#include "shell/GlobalForm.h"

class TFSimRev;
extern TFSimRev* FSimRev;

// The exam window of the licence revisions.
class TFSimRev : public TGlobalForm<TFSimRev> {
    Q_OBJECT
public:
    TFSimRev();
};

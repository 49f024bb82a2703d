#pragma once

#include "shell/GlobalForm.h"

class TFSimCqc;
extern TFSimCqc* FSimCqc;

// The exam window of the CQC licences.
class TFSimCqc : public TGlobalForm<TFSimCqc> {
    Q_OBJECT
public:
    TFSimCqc();
};

#pragma once

#include "shell/GlobalForm.h"

class TFSimCde;
extern TFSimCde* FSimCde;

// The exam window of the C1, C, D1 and D licences and their extensions.
class TFSimCde : public TGlobalForm<TFSimCde> {
    Q_OBJECT
public:
    TFSimCde();
};

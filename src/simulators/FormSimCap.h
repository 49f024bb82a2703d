#pragma once

#include "shell/GlobalForm.h"

class TFormSimCap;
extern TFormSimCap* FormSimCap;

// The CAP-B exam window, twenty groups of three statements.
class TFormSimCap : public TGlobalForm<TFormSimCap> {
    Q_OBJECT
public:
    bool AutoReplySksCap = false; // debug: the sheet answers itself

    TFormSimCap();
};

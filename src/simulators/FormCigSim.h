#pragma once

#include "shell/GlobalForm.h"

class TFormCigSim;
extern TFormCigSim* FormCigSim;

// The AM and moped (CIG) exam window, three statements per question.
class TFormCigSim : public TGlobalForm<TFormCigSim> {
    Q_OBJECT
public:
    bool AutoReplySksCig = false; // debug: the sheet answers itself

    TFormCigSim();
};

#pragma once

#include "shell/GlobalForm.h"

class TFormArgomenti;
extern TFormArgomenti* FormArgomenti;

// The topic chooser of a sequence by topic.
class TFormArgomenti : public TGlobalForm<TFormArgomenti> {
    Q_OBJECT
public:
    TFormArgomenti();
};

#pragma once

#include "shell/GlobalForm.h"

class TFormRisultati;
extern TFormRisultati* FormRisultati;

// The results window; created when needed, null otherwise.
class TFormRisultati : public TGlobalForm<TFormRisultati> {
    Q_OBJECT
public:
    TFormRisultati();
};

#pragma once

#include "shell/GlobalForm.h"

class TFormCross;
extern TFormCross* FormCross;

// The animated crossroads trainer.
class TFormCross : public TGlobalForm<TFormCross> {
    Q_OBJECT
public:
    TFormCross();
};

#pragma once

#include "shell/GlobalForm.h"

class TFormVfloat;
extern TFormVfloat* FormVfloat;

// The floating video window.
class TFormVfloat : public TGlobalForm<TFormVfloat> {
    Q_OBJECT
public:
    TFormVfloat();
};

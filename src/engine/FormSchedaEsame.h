#pragma once

#include "shell/GlobalForm.h"

class TFormSchedaEsame;
extern TFormSchedaEsame* FormSchedaEsame;

// The exam sheet in the newer ministerial layout.
class TFormSchedaEsame : public TGlobalForm<TFormSchedaEsame> {
    Q_OBJECT
public:
    TFormSchedaEsame();
};

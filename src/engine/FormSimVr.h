#pragma once

#include "shell/GlobalForm.h"

class QPushButton;
class TFormSimVr;
extern TFormSimVr* FormSimVr;

// The quiz form: practice sequences, corrections and the road to the exam windows.
class TFormSimVr : public TGlobalForm<TFormSimVr> {
    Q_OBJECT
public:
    TFormSimVr();

    QPushButton* MenuGenerale = nullptr;
    QPushButton* MenuOrdinamento = nullptr;

    // A click anywhere releases a comment that is being read; none is read yet.
    void ClickUnlockCommento() {}
};

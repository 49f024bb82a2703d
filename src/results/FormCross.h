#pragma once

#include "results/CrossTable.h"
#include "shell/GlobalForm.h"

class QPushButton;

class TFormCross;
extern TFormCross* FormCross;

// The animated crossroads trainer, opened modally from the main menu; its contents are still to
// come.
class TFormCross : public TGlobalForm<TFormCross> {
    Q_OBJECT
public:
    TFormCross();

    QPushButton* BtUscita = nullptr;
    // "rk_cross.cds" of the program folder, read once at creation.
    TCrossTable TableCross;
};

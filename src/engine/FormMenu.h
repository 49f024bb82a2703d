#pragma once

#include "shell/GlobalForm.h"

class TFormMenu;
extern TFormMenu* FormMenu;

// The main menu of a logged-in student.
class TFormMenu : public TGlobalForm<TFormMenu> {
    Q_OBJECT
public:
    TFormMenu();
};

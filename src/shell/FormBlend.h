#pragma once

#include "shell/RegisteredForm.h"

#include <QRegion>

// The white see-through cover (alpha 120 of 255) that lies over the windows behind a modal one.
// It takes no input and never the focus.
class TFormBlend : public RegisteredForm<TFormBlend> {
    Q_OBJECT
public:
    static constexpr ProgramForm kForm = ProgramForm::Blend;

    TFormBlend();
};

// Covers (True) or uncovers (False, displayState().BackFormAttivo tells which) every visible window, when the option
// PImgsFormsFade is "Abilitata"; otherwise nothing happens. Callers pair the two calls around their modal window, the
// False one also when the window fails. `spared` (screen coordinates) is what the modal window will
// cover wholly: the cover leaves it out. `opening`, the modal window itself, is painted first: the
// cover goes on elsewhere after its first picture.
void ShowBackForm(bool Switch, const QRegion& spared = {}, QWidget* opening = nullptr);

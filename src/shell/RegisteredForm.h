#pragma once

#include "shell/FormsRegistry.h"

#include <QWidget>

// The base of a window reached through the forms registry (liveForm<TFormMenu>() ...): the window is
// published once it is built — each window's constructor ends with publishForm(), since until
// then it is no window of its class yet — and withdrawn when it is destroyed. Windows are
// frameless and hidden until shown. `Base` is a QWidget class whose constructor takes the parent
// and the window flags, for a family of windows that share one.
template <class Form, class Base = QWidget> class RegisteredForm : public Base {
protected:
    RegisteredForm() : Base(nullptr, Qt::Window | Qt::FramelessWindowHint) {}
    ~RegisteredForm() override { formsRegistry().withdraw(Form::kForm, this); }

    // The last step of the window's constructor.
    void publishForm() { formsRegistry().publish(Form::kForm, static_cast<Form*>(this)); }
};

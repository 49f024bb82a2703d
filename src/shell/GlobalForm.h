#pragma once

#include <QWidget>

// The base of a window that has a global pointer of its own (FormMenu, FormOpzioni ...): the
// global points at the window from its creation and is null again once it is destroyed.
// Windows are frameless and hidden until shown.
template <class Form> class TGlobalForm : public QWidget {
protected:
    explicit TGlobalForm(Form*& global) : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), m_global(global) {
        global = static_cast<Form*>(this);
    }
    ~TGlobalForm() override {
        if (m_global == static_cast<Form*>(this))
            m_global = nullptr;
    }

private:
    Form*& m_global;
};

#pragma once

#include <QWidget>

// The base of a window that has a global pointer of its own (FormMenu, FormOpzioni ...): the
// global points at the window once it is built — each window's constructor ends with
// publishGlobal(), since until then it is no window of its class yet — and is null again once it
// is destroyed. Windows are frameless and hidden until shown. `Base` is a QWidget class whose
// constructor takes the parent and the window flags, for a family of windows that share one.
template <class Form, class Base = QWidget> class TGlobalForm : public Base {
protected:
    explicit TGlobalForm(Form*& global) : Base(nullptr, Qt::Window | Qt::FramelessWindowHint), m_global(global) {}
    ~TGlobalForm() override {
        if (m_published && m_global == m_published)
            m_global = nullptr;
    }

    // The last step of the window's constructor.
    void publishGlobal() {
        m_published = static_cast<Form*>(this);
        m_global = m_published;
    }

private:
    Form*& m_global;
    Form* m_published = nullptr;
};

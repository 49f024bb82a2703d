#pragma once

#include <QtGlobal>

namespace platform {

// When a modal window is mapped, the toolkit gives it the keyboard and waits for the display. The
// window that had the keyboard then hears that it lost it and, being blocked by the modal window,
// has the toolkit give the keyboard to that window once more, with another wait for the display,
// before the modal window's first picture. That one notice, the echo of the toolkit's own giving,
// goes unheard; every other notice of the keyboard comes through as before.
//
// The decision, fed the display's notices in the order they come: no display needed.
class ModalFocusHandOver {
public:
    // The keyboard leaving one of the program's windows.
    struct Leaving {
        quint32 window = 0;
        // Not a notice about a grab of the keyboard.
        bool normal = true;
        // To a window outside its own (not to its children, nor the pointer's window).
        bool elsewhere = true;
        // A modal window of the program blocks it.
        bool blocked = false;
    };

    // One of the program's windows was mapped; whether it is the modal window on top.
    void mapped(quint32 window, bool topModal);
    // Whether this notice of the keyboard leaving a window goes unheard.
    bool ignoreFocusOut(const Leaving& leaving);
    // The keyboard came to one of the program's windows.
    void focusIn();

private:
    // The modal window the toolkit is giving the keyboard to, until a notice settles it.
    quint32 m_givingTo = 0;
};

// Applies the decision to the display's notices (X11; elsewhere nothing happens). Once per program.
void installModalFocusHandOver();

} // namespace platform

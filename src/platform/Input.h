#pragma once

#include <Qt>

namespace platform {

// The keyboard and mouse as the program sees them: which modifier keys are down right now, and
// throwing away the keyboard and mouse input that is waiting to be handled (a burst of clicks or
// key repeats must not answer the next question).
class Input {
public:
    virtual ~Input() = default;
    virtual Qt::KeyboardModifiers keyboardModifiers() = 0;
    // Drops the key, mouse, wheel and touch events already queued for the program's windows.
    virtual void purgePendingInput() = 0;
};

Input& input();
void setInput(Input* input); // nullptr: the real one again

} // namespace platform

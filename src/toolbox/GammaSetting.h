#pragma once

#include <QString>
#include <QtGlobal>

// What the gamma option asks of the display when the login window becomes active (fromWindow)
// or when the options window changes the option.
struct GammaDecision {
    enum class Action {
        Nothing, // the option is off and the login window asked
        Disable, // the value cannot be applied: the option becomes "Disabilitata"
        Apply,   // set the ramp of `value` (128 is neutral)
    };
    Action action = Action::Nothing;
    quint8 value = 0;
};

// The option word is a number with blanks around (" 6 "), or "Disabilitata", which reads as 0
// when the options window applies it. A hand-edited number outside -128..127 would wrap round to
// a quite different ramp, so it switches the correction off instead.
GammaDecision DecideGamma(const QString& optionWord, bool fromWindow);

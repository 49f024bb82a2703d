#pragma once

#include "platform/Input.h"

// Modifier keys as the test holds them; counts the purges.
class FakeInput final : public platform::Input {
public:
    Qt::KeyboardModifiers keyboardModifiers() override { return modifiers; }
    void purgePendingInput() override { ++purges; }

    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    int purges = 0;
};

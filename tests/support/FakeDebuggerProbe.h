#pragma once

#include "platform/DebuggerProbe.h"

// A debugger attached or not, as the test says.
class FakeDebuggerProbe final : public platform::DebuggerProbe {
public:
    bool attached() override { return debugger; }
    bool debugger = false;
};

// The probe every test runs with: no debugger, whatever runs the tests; reset before each test.
FakeDebuggerProbe& testDebuggerProbe();

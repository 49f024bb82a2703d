#pragma once

#include "toolbox/ui/FormEffects.h"
#include "toolbox/ui/MessageBoxService.h"
#include "toolbox/ui/WindowActions.h"

// The part of the toolbox that works on windows, one object for the whole run beside rkTools:
// the message boxes (installed as the program's message service at start), the effects on
// windows and the routines that need a window.
class WindowTools : public MessageBoxService, public FormEffects, public WindowActions {
public:
    WindowTools() = default;
    WindowTools(const WindowTools&) = delete;
    WindowTools& operator=(const WindowTools&) = delete;
};

extern WindowTools windowTools;

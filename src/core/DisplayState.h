#pragma once

#include "core/Vocabulary.h"
#include "platform/Display.h"

// The layout every window follows and the display mode to give back at the end.
struct DisplayState {
    TvtScreenMode vtScreenMode = smNormal;
    platform::DisplayMode ModoGrCorrente; // display mode saved before a resolution change
    bool AutoResumeResolution = false;    // restore the saved display mode at exit and on minimise
};

// The program's one display state.
DisplayState& displayState();

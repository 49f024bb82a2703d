#pragma once

#include "core/Vocabulary.h"
#include "platform/Display.h"

// The layout every window follows, the display mode to give back at the end and whether the windows
// behind a modal one are covered.
struct DisplayState {
    TvtScreenMode vtScreenMode = smNormal;
    platform::DisplayMode ModoGrCorrente; // display mode saved before a resolution change
    bool AutoResumeResolution = false;    // restore the saved display mode at exit and on minimise
    bool BackFormAttivo = false;          // the windows behind a modal window are covered
};

// The program's one display state.
DisplayState& displayState();

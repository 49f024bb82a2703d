#pragma once

#include "platform/Display.h"

// The X server's screen modes and gamma through XRandR. Every function fails (false) when the
// program does not run on X11 or was built without XRandR.
namespace platform::xrandr {

bool hasMode(int width, int height);
bool setMode(int width, int height);
bool gammaRamp(GammaRamp& ramp);
bool setGammaRamp(const GammaRamp& ramp);

} // namespace platform::xrandr

#include "core/DisplayState.h"

DisplayState& displayState() {
    // Made on first use, so that a window built during static initialisation finds it too.
    static DisplayState instance;
    return instance;
}

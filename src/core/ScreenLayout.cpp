/*
 * Turns the screen's width to height ratio into a window layout and computes the window's left
 * edge.
 */
#include "core/ScreenLayout.h"

#include <cmath>

ScreenLayoutChoice ChooseScreenLayout(int screenWidth, int screenHeight, bool forced43) {
    if (forced43 || screenHeight <= 0)
        return {smNormal, 1024};
    const double ratio = static_cast<double>(screenWidth) / screenHeight;
    // 1280x800 gives 1.6 and smWide; 1920x1080 gives about 1.78 and smFilm.
    if (ratio > 1.5 && ratio < 1.7)
        return {smWide, 1280};
    if (ratio >= 1.7)
        return {smFilm, 1366};
    return {smNormal, 1024};
}

int CentredLeft(int screenWidth, int windowWidth) {
    // The default rounding mode rounds halves to even.
    return static_cast<int>(std::nearbyint((screenWidth - windowWidth) / 2.0));
}

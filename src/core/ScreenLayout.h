#pragma once

#include "core/Vocabulary.h"

// Which of the three window widths suits a screen. Every window is 768 pixels high; the width
// follows the screen's aspect ratio unless the teacher forced the 4:3 layout.
struct ScreenLayoutChoice {
    TvtScreenMode mode = smNormal;
    int width = 1024;
};

inline constexpr int kWindowHeight = 768;

// 1.5 < ratio < 1.7: smWide (1280); ratio >= 1.7: smFilm (1366); otherwise, or when forced43,
// smNormal (1024). A screen without a height counts as 4:3.
ScreenLayoutChoice ChooseScreenLayout(int screenWidth, int screenHeight, bool forced43);

// The left edge that centres a window of windowWidth on a screen of screenWidth; a half pixel
// goes to the even neighbour.
int CentredLeft(int screenWidth, int windowWidth);

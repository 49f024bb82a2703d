#pragma once

#include <QString>

#include <vector>

// What a command given to a playing clip shows: amNone nothing, amWait a lasting dim sign while a
// clip opens, every other value a short pulse.
enum TaniPlaymode {
    amNone,
    amPlay,
    amPause,
    amFull,
    amWin,
    amFf,
    amRew,
    amStart,
    amStop,
    amMute0,
    amMute1,
    amMute2,
    amVolp,
    amVolm,
    amWait
};

QString enumName(TaniPlaymode value);

// One frame of the pop-up's animation: its side in pixels and its opacity 0..255.
struct PlayPauseStep {
    int lato = 0;
    int alpha = 0;
    bool operator==(const PlayPauseStep&) const = default;
};

// The pop-up grows by a pixel a step while it brightens: the wait sign to 88 pixels at alpha 63,
// where it stays; a pulse to 90 pixels, brightening to 150 and fading out to 0. amNone: none.
std::vector<PlayPauseStep> playPauseSteps(TaniPlaymode mode);
// The fade that ends the pop-up: from `alpha` down by 4 a step, then 0.
std::vector<int> playPauseFadeOut(int alpha);

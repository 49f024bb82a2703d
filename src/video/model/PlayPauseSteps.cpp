/*
 * Works out the pop-up's animation as plain lists of steps, without timers or widgets. Each side
 * follows from the step before it, so steps have to be added in display order.
 */
#include "video/model/PlayPauseSteps.h"

#include <array>

namespace {

constexpr int kMaxSide = 170;

void addStep(std::vector<PlayPauseStep>& steps, int alpha) {
    // The sequences below end at 88 and 90 pixels, so this cap takes effect only if they are
    // lengthened.
    const int side = steps.empty() ? 1 : qMin(steps.back().lato + 1, kMaxSide);
    steps.push_back({side, alpha});
}

} // namespace

QString enumName(TaniPlaymode value) {
    static const std::array<const char*, 15> names = {"amNone",  "amPlay",  "amPause", "amFull", "amWin",
                                                      "amFf",    "amRew",   "amStart", "amStop", "amMute0",
                                                      "amMute1", "amMute2", "amVolp",  "amVolm", "amWait"};
    // The names follow the order of the enum; a value outside the table makes at() throw.
    return QString::fromLatin1(names.at(std::size_t(value)));
}

std::vector<PlayPauseStep> playPauseSteps(TaniPlaymode mode) {
    std::vector<PlayPauseStep> steps;
    if (mode == amNone)
        return steps;
    if (mode == amWait) {
        for (int alpha = 0; alpha <= 63; alpha += 3)
            addStep(steps, alpha);
        for (int i = 0; i < 66; ++i)
            addStep(steps, 63);
        return steps;
    }
    for (int alpha = 0; alpha <= 150; alpha += 3)
        addStep(steps, alpha);
    for (int alpha = 153; alpha >= 1; alpha -= 4)
        addStep(steps, alpha);
    steps.push_back({steps.back().lato, 0});
    return steps;
}

std::vector<int> playPauseFadeOut(int alpha) {
    std::vector<int> values;
    // From 10 the values are 10, 6, 2 and 0; a start of 0 or less gives just 0.
    for (int a = alpha; a > 0; a -= 4)
        values.push_back(a);
    values.push_back(0);
    return values;
}

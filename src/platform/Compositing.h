#pragma once

namespace platform {

// Whether top-level windows can be see-through: a compositing manager runs on the X11 screen
// (Wayland always composites). Without one a translucent window shows black where it is clear,
// so shaped windows cut themselves out instead. The answer is kept until the display tells that
// the manager came or went. Tests may pin the answer.
bool windowTranslucency();
void setWindowTranslucencyForTesting(int answer); // 1 yes, 0 no, -1 ask the desktop again

} // namespace platform

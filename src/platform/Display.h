#pragma once

#include <QColor>

#include <array>

namespace platform {

// A display mode: width and height in pixels, colour depth in bits per pixel.
struct DisplayMode {
    int width = 0;
    int height = 0;
    int depth = 0;
    friend bool operator==(const DisplayMode&, const DisplayMode&) = default;
};

// The display's gamma ramp: for each of red, green and blue, the output level (0..65535) of
// each of the 256 input levels.
struct GammaRamp {
    std::array<quint16, 256> red{};
    std::array<quint16, 256> green{};
    std::array<quint16, 256> blue{};
    friend bool operator==(const GammaRamp&, const GammaRamp&) = default;
};

// The screen and the desktop settings the program may change while it runs.
// Linux meaning: the mode and the gamma ramp are those of the X server (XRandR), when the program
// runs on X11 and the build has XRandR; elsewhere changing them fails. Depths of 24 and 32 bits
// are the same X visual, so the depth of a request is not changed. The task bar is the desktop's
// panel, which a program cannot hide: the program's windows cover it instead, and the request
// reports failure. The highlight colour is that of the program's own windows (the application
// palette), never the desktop theme's.
// Changes act only in real mode; in safe mode they are recorded and reported as done.
class Display {
public:
    enum class ModeChange { Temporary, Persistent, TestOnly, FullScreen };

    virtual ~Display() = default;
    virtual int logicalDpi() = 0;          // logical pixels per inch across, of the primary screen
    virtual DisplayMode currentMode() = 0; // of the primary screen
    virtual bool setMode(const DisplayMode& mode, ModeChange how) = 0;
    virtual bool gammaRamp(GammaRamp& ramp) = 0;
    virtual bool setGammaRamp(const GammaRamp& ramp) = 0;
    virtual bool setTaskBarVisible(bool visible) = 0;
    virtual QColor highlightColor() = 0;
    virtual bool setHighlightColor(const QColor& color) = 0;
};

Display& display();
void setDisplay(Display* display); // nullptr: the real one again

} // namespace platform

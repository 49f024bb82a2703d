/*
 * Finds and switches the X screen's size, and reads and writes the gamma tables of its
 * controllers, over the display connection Qt already holds. Each public function first asks
 * x11Display for that connection and returns false when there is none. The mode functions go
 * through the root window's screen configuration and sizeIndex. The gamma functions go through
 * activeCrtcs and convert between the fixed 256-entry ramp and a controller's own table size. A
 * build without XRandR or Qt's xcb support gets the stubs at the end, which return false.
 */
#include "platform/XRandr.h"

#include <QGuiApplication>

#if defined(VT_HAVE_XRANDR) && QT_CONFIG(xcb)
// The X headers come last: their macros (None, Bool, KeyPress ...) would break Qt's headers.
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <vector>

namespace platform::xrandr {

namespace {

::Display* x11Display() {
    // Under another platform plugin, such as wayland, Qt has no Xlib connection to lend, so the
    // callers get null and fail.
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}

// The controllers that drive a monitor right now.
std::vector<RRCrtc> activeCrtcs(::Display* dpy) {
    std::vector<RRCrtc> crtcs;
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(dpy, DefaultRootWindow(dpy));
    if (!resources)
        return crtcs;
    for (int i = 0; i < resources->ncrtc; ++i) {
        XRRCrtcInfo* info = XRRGetCrtcInfo(dpy, resources, resources->crtcs[i]);
        // A mode of 0 (None) marks a controller that is switched off. The info is allocated per
        // controller and is freed whether or not the controller is kept.
        if (info && info->mode != 0)
            crtcs.push_back(resources->crtcs[i]);
        if (info)
            XRRFreeCrtcInfo(info);
    }
    XRRFreeScreenResources(resources);
    return crtcs;
}

// Returns the position of the exact size in the server's list, which is the index
// XRRSetScreenConfig expects, or -1. No nearest size is taken: 1024x767 is not found in a list
// that holds only 1024x768.
int sizeIndex(XRRScreenConfiguration* config, int width, int height) {
    int count = 0;
    // The array belongs to config: it is not freed here and must not be used after the
    // configuration is freed.
    const XRRScreenSize* sizes = XRRConfigSizes(config, &count);
    for (int i = 0; i < count; ++i)
        if (sizes[i].width == width && sizes[i].height == height)
            return i;
    return -1;
}

} // namespace

bool hasMode(int width, int height) {
    ::Display* dpy = x11Display();
    if (!dpy)
        return false;
    XRRScreenConfiguration* config = XRRGetScreenInfo(dpy, DefaultRootWindow(dpy));
    if (!config)
        return false;
    const bool found = sizeIndex(config, width, height) >= 0;
    XRRFreeScreenConfigInfo(config);
    return found;
}

bool setMode(int width, int height) {
    ::Display* dpy = x11Display();
    if (!dpy)
        return false;
    const Window root = DefaultRootWindow(dpy);
    XRRScreenConfiguration* config = XRRGetScreenInfo(dpy, root);
    if (!config)
        return false;
    bool done = false;
    const int index = sizeIndex(config, width, height);
    if (index >= 0) {
        Rotation rotation = 0;
        // Handing the current rotation back changes the size alone and leaves a turned screen
        // turned.
        XRRConfigCurrentConfiguration(config, &rotation);
        // The configuration carries the time it was read, and the server refuses the change if the
        // screen setup has changed since; that also ends as false.
        done = XRRSetScreenConfig(dpy, config, root, index, rotation, CurrentTime) == RRSetConfigSuccess;
    }
    XRRFreeScreenConfigInfo(config);
    XSync(dpy, False);
    return done;
}

bool gammaRamp(GammaRamp& ramp) {
    ::Display* dpy = x11Display();
    if (!dpy)
        return false;
    const std::vector<RRCrtc> crtcs = activeCrtcs(dpy);
    if (crtcs.empty())
        return false;
    // The first active controller stands for all of them when reading.
    const int size = XRRGetCrtcGammaSize(dpy, crtcs.front());
    XRRCrtcGamma* gamma = size > 0 ? XRRGetCrtcGamma(dpy, crtcs.front()) : nullptr;
    if (!gamma)
        return false;
    // Controllers with more or fewer than 256 entries are sampled at the matching positions.
    for (int i = 0; i < 256; ++i) {
        // Stretches 0..255 over 0..size-1. With 1024 entries, i = 128 reads entry 513 and i = 255
        // reads entry 1023; with 256 entries j equals i.
        const int j = i * (size - 1) / 255;
        ramp.red[i] = gamma->red[j];
        ramp.green[i] = gamma->green[j];
        ramp.blue[i] = gamma->blue[j];
    }
    XRRFreeGamma(gamma);
    return true;
}

bool setGammaRamp(const GammaRamp& ramp) {
    ::Display* dpy = x11Display();
    if (!dpy)
        return false;
    const std::vector<RRCrtc> crtcs = activeCrtcs(dpy);
    // No active controller counts as failure. One controller that cannot be set also makes the
    // result false, but the others are still written.
    bool done = !crtcs.empty();
    for (const RRCrtc crtc : crtcs) {
        const int size = XRRGetCrtcGammaSize(dpy, crtc);
        XRRCrtcGamma* gamma = size > 0 ? XRRAllocGamma(size) : nullptr;
        if (!gamma) {
            done = false;
            continue;
        }
        for (int j = 0; j < size; ++j) {
            // The way back from table position to ramp entry: with 1024 entries, j = 512 takes
            // entry 127 and j = 1023 takes 255. A table of one entry would divide by zero, so it
            // takes entry 0.
            const int i = size > 1 ? j * 255 / (size - 1) : 0;
            gamma->red[j] = ramp.red[i];
            gamma->green[j] = ramp.green[i];
            gamma->blue[j] = ramp.blue[i];
        }
        XRRSetCrtcGamma(dpy, crtc, gamma);
        XRRFreeGamma(gamma);
    }
    // Waits until the server has handled the new tables, so they are in force when the caller goes
    // on.
    XSync(dpy, False);
    return done;
}

} // namespace platform::xrandr

#else

namespace platform::xrandr {

bool hasMode(int, int) {
    return false;
}
bool setMode(int, int) {
    return false;
}
bool gammaRamp(GammaRamp&) {
    return false;
}
bool setGammaRamp(const GammaRamp&) {
    return false;
}

} // namespace platform::xrandr

#endif

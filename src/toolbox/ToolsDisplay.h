#pragma once

#include "platform/Display.h"

#include <QImage>

#include <functional>

enum TGammaMode { gmGetDefault, gmSetDefault, gmSetValue };

// Keeps the teacher's answer to the resolution question (true: the resolution may be changed).
// The options, which sit above the toolbox, register it when they are linked in.
std::function<void(bool changeRes)>& salvataggioSceltaRisoluzione();

// The toolbox's display and images. Resolution and gamma go through the platform's display, which
// changes nothing outside real mode; the effects on windows are in toolbox/ui/FormEffects.h.
class TrkToolsDisplay {
public:
    // fontSz: the screen's logical pixels per inch; True only for exactly 120.
    bool HasLargeFont(int& fontSz);

    // Asks for (ResDialog) and makes a change of resolution to ResW x ResH unless the screen
    // already has that width or that height; returns the mode in force before.
    platform::DisplayMode GestisciDisplay(int ResW, int ResH, bool ChangeRes, bool ResDialog, bool& Ripristino,
                                          int CDSFlag);
    // Mode 0 for this session, 1 kept as the setting, 2 only tested, other a full-screen change.
    bool ChangeDisplay(int Mode, int WResolution, int HResolution, int Depth);
    void ConservaDisplay(platform::DisplayMode& ModoGrCorrente);
    void RipristinaDisplay(const platform::DisplayMode& ModoGrCorrente);
    // gmGetDefault keeps the screen's ramp, gmSetDefault puts the kept ramp back (False when none
    // was kept), gmSetValue sets the ramp of Value: 127 straight, lower darker, higher brighter.
    // A ramp read as all zero or not rising counts as unreadable (False, nothing kept, one log
    // line): putting it back at exit would black the screen out.
    bool GammaBoost(TGammaMode GammaMode, quint8 Value);

    // The picture routines work on 24-bit images (see ImageFilters.h).
    static void BmpAccentuation(QImage& Bmp, int Correction);
    // Dst takes Src resampled to Dst's own size.
    static void SmoothResize(const QImage& Src, QImage& Dst);

private:
    platform::GammaRamp m_savedRamp;
    bool m_rampSaved = false;
};

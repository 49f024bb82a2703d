#pragma once

#include <functional>

#include "platform/Display.h"
#include "widgets/FormOverlays.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QPointer>

class BalloonTip;
class QLabel;
class QTextEdit;
class QWidget;

enum TGammaMode { gmGetDefault, gmSetDefault, gmSetValue };

// The toolbox's display, images and form effects. Resolution and gamma go through the platform's
// display, which changes nothing outside real mode.
// Keeps the teacher's answer to the resolution question (true: the resolution may be changed).
// The options, which sit above the toolbox, register it when they are linked in.
std::function<void(bool changeRes)>& salvataggioSceltaRisoluzione();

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
    // Fades Bitmap in from black in 33 steps drawn at the top left of Image, Pause ms apart
    // (events are handled meanwhile); Bitmap ends as it started.
    void FadeIn(QImage& Bitmap, QLabel* Image, int Pause);
    // Blends From_bmp into To_bmp in six steps shown in Image, sleeping Pause ms between them;
    // Image ends showing To_bmp.
    void CrossFade(const QImage& From_bmp, const QImage& To_bmp, QLabel* Image, int Pause);

    // One balloon at a time, at Point (screen coordinates), over Control. msDelay >= 0: waits that
    // long and hides it; negative: it stays until HideBalloonTip(). Without a control the text
    // is shown in a notice instead.
    void ShowBalloonTip(const QPoint& Point, QWidget* Control, int Icon, const QString& Titolo, const QString& Testo,
                        const QColor& BackCL, const QColor& TextCL, int msDelay);
    void HideBalloonTip();
    BalloonTip* CurrentBalloonTip() const;

    void _GrayForms();
    void _GrayDesktop();
    void _NormalForms();
    const FormOverlays& Overlays() const { return m_overlays; }

    // Selects the first whole-word occurrence (any case) and makes it green and underlined.
    static void MarkThisWord(QTextEdit* RE, const QString& TheWord);
    // The word under the point (viewport coordinates of RE).
    static QString GetWordFromCoordinates(QTextEdit* RE, int x, int y);

private:
    platform::GammaRamp m_savedRamp;
    bool m_rampSaved = false;
    QPointer<QWidget> m_balloon; // the BalloonTip shown
    FormOverlays m_overlays;
};

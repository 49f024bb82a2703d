#pragma once

#include "widgets/FormOverlays.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QPointer>

class BalloonTip;
class QLabel;
class QTextEdit;
class QWidget;

// The toolbox's effects on windows: fades into a picture, balloon tips, the veils over the open
// windows and the marking of words in a text.
class FormEffects {
public:
    // Fades Bitmap in from black in 33 steps drawn at the top left of Image, Pause ms apart
    // (events are handled meanwhile); Bitmap ends as it started.
    void FadeIn(QImage& Bitmap, QLabel* Image, int Pause);
    // Blends From_bmp into To_bmp in six steps shown in Image, sleeping Pause ms between them;
    // Image ends showing To_bmp.
    void CrossFade(const QImage& From_bmp, const QImage& To_bmp, QLabel* Image, int Pause);
    // Does once, unseen, the work a first CrossFade of pictures like `sample` would do first: the
    // memory of its frames taken from the system and their conversions' code made ready. A window
    // calls it after its first picture, so that its first cross-fade costs what every later one does.
    void PrepareCrossFade(const QImage& sample);

    // One balloon at a time, at Point (screen coordinates), over Control. msDelay >= 0: waits that
    // long and hides it; negative: it stays until HideBalloonTip(). Without a control the text
    // is shown in a notice instead.
    void ShowBalloonTip(const QPoint& Point, QWidget* Control, int Icon, const QString& Titolo, const QString& Testo,
                        const QColor& BackCL, const QColor& TextCL, int msDelay);
    void HideBalloonTip();
    BalloonTip* CurrentBalloonTip() const;

    void _GrayForms(const QRegion& spared = {}, QWidget* opening = nullptr); // see FormOverlays::grayForms
    void _GrayDesktop();
    void _NormalForms();
    const FormOverlays& Overlays() const { return m_overlays; }

    // Selects the first whole-word occurrence (any case) and makes it green and underlined.
    static void MarkThisWord(QTextEdit* RE, const QString& TheWord);
    // The word under the point (viewport coordinates of RE).
    static QString GetWordFromCoordinates(QTextEdit* RE, int x, int y);

private:
    QPointer<QWidget> m_balloon; // the BalloonTip shown
    FormOverlays m_overlays;
};

#pragma once

#include <QList>
#include <QPointer>
#include <QRegion>
#include <QWidget>

// The veils laid over the open windows while a modal window is up: white over every visible
// window, or black over every screen. One set at a time; the veils take no input, never the
// focus, and go away with their window.
// A veil never relies on window translucency, which needs a compositing desktop that a school's
// kiosk station often lacks: a window's veil is a child drawn inside it, so the window shows
// through it live; a screen's veil paints a picture of the screen taken when it went on.
class FormOverlays {
public:
    // White at 120/255 over each visible window; nothing while a set is shown. Where a window
    // about to show will cover the screen wholly (`spared`, screen coordinates), nothing below can
    // be seen: the veils leave it out, so the windows beneath need not be drawn again there.
    // With `opening`, the window about to show over them, only what of the veils lies within its
    // frame is laid at once; the rest follows once that window has painted its first picture
    // (or has not within a moment), so that picture waits for no more than it shows.
    void grayForms(const QRegion& spared = {}, QWidget* opening = nullptr);
    void grayDesktop(); // black at 64/255 over each screen; nothing while a set is shown
    void clear();       // removes the set of either kind
    bool shown() const { return m_shown; }
    int count() const;

private:
    void layRest();

    QList<QPointer<QWidget>> m_overlays;
    QList<QPointer<QWidget>> m_rest; // laid once the opening window has shown
    QPointer<QObject> m_restLayer;
    bool m_shown = false;
};

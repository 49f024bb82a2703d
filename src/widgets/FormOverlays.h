#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

// The semi-transparent veils laid over the open windows while a modal window is up: white over
// every visible window, or black over every screen. One set at a time; the veils are disabled,
// never take the focus, and go away with their window.
class FormOverlays {
public:
    void grayForms();   // white at 120/255 over each visible window; nothing while a set is shown
    void grayDesktop(); // black at 64/255 over each screen; nothing while a set is shown
    void clear();       // removes the set of either kind
    bool shown() const { return m_shown; }
    int count() const;

private:
    QWidget* addOverlay(QWidget* owner, const QRect& bounds, const QColor& colour, int alpha);

    QList<QPointer<QWidget>> m_overlays;
    bool m_shown = false;
};

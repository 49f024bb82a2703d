#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

// Shows the frames of a clip, fitted into the widget on black. It draws them itself, so a clip
// shows on any display, with or without accelerated graphics; the last frame stays when the clip
// pauses or ends.
class VideoDisplay : public QWidget {
    Q_OBJECT
public:
    explicit VideoDisplay(QWidget* parent = nullptr);

    void showFrame(const QImage& frame);
    const QImage& frame() const { return m_frame; }
    // Forgets the frame on show.
    void clear();
    // What shows around a picture narrower than the display.
    void setBackground(const QColor& colour);
    QColor background() const { return m_background; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_frame;
    QColor m_background = Qt::black;
};

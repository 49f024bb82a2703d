#pragma once

#include <QImage>
#include <QWidget>

class QVideoFrame;
class QVideoSink;

// Shows the frames a player sends to its sink, fitted into the widget on black. It draws them
// itself, so a clip shows on any display, with or without accelerated graphics; the last frame
// stays when the clip pauses or ends.
class VideoDisplay : public QWidget {
    Q_OBJECT
public:
    explicit VideoDisplay(QWidget* parent = nullptr);

    // Made on first use: a sink starts the media back end, which the program's start must not wait for.
    QVideoSink* videoSink();
    // Forgets the frame on show.
    void clear();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showFrame(const QVideoFrame& frame);

    QVideoSink* m_sink = nullptr;
    QImage m_frame;
};

#pragma once

#include "platform/MediaBackend.h"

#include <QObject>

class QAudioOutput;
class QMediaPlayer;
class QVideoFrame;
class QVideoSink;

// A media player drawing into a video sink whose frames become pictures for the caller.
class MultimediaVideoPlayback final : public QObject, public platform::VideoPlayback {
    Q_OBJECT
public:
    MultimediaVideoPlayback();
    ~MultimediaVideoPlayback() override;

    bool open(QIODevice* clip, const QUrl& url, qint64 endMs, int loadTimeoutMs, FrameTarget frames,
              QString& error) override;
    void play() override;
    void setPosition(qint64 ms) override;
    void close() override;
    bool isPlaying() const override;
    qint64 position() const override;
    float volume() const override;
    void setVolume(float volume) override;

private:
    bool waitUntilLoaded(int timeoutMs, QString& error);
    void frameChanged(const QVideoFrame& frame);
    void positionChanged(qint64 positionMs);

    QMediaPlayer* m_player; // children
    QAudioOutput* m_audio;
    QVideoSink* m_sink;
    FrameTarget m_frames;
    bool m_open = false;
    qint64 m_endMs = 0;
};

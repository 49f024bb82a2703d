#pragma once

#include "FrameTap.h"

#include "platform/MediaBackend.h"

#include <QObject>
#include <QTimer>
#include <QUrl>

#include <memory>

class QAudioOutput;
class QMediaPlayer;

// A media player drawing into a video sink whose frames become pictures for the caller. Frames
// are received and turned into pictures in a thread of their own (FrameTap) and reach the
// caller's thread queued, so the player never waits for a window to paint.
class MultimediaVideoPlayback final : public QObject, public platform::VideoPlayback {
    Q_OBJECT
public:
    MultimediaVideoPlayback();
    ~MultimediaVideoPlayback() override;

    bool open(const platform::PlayableClip& clip, int loadTimeoutMs, FrameTarget frames, QString& error) override;
    void setEndMark(qint64 ms) override { m_endMs = ms; }
    void setEndTarget(EndTarget target) override { m_endTarget = std::move(target); }
    void play() override;
    void pause() override;
    void setPosition(qint64 ms) override;
    void close() override;
    bool isPlaying() const override;
    qint64 position() const override;
    qint64 duration() const override;
    qint64 shownFrameMs() const override { return m_shownMs; }
    float volume() const override;
    void setVolume(float volume) override;

private:
    bool waitUntilLoaded(int timeoutMs, QString& error);
    void frameArrived(const QImage& image, qint64 startMs);
    void positionChanged(qint64 positionMs);
    void endOfMedia();
    void reachedEnd();
    void giveSeek();
    void reload();
    void seekCheck();

    QMediaPlayer* m_player; // children
    QAudioOutput* m_audio;
    QTimer m_seekCheck;
    FrameTarget m_frames;
    EndTarget m_endTarget;
    bool m_open = false;
    bool m_endHeard = false;
    qint64 m_endMs = 0;
    qint64 m_shownMs = -1;
    qint64 m_seekMs = -1;    // a seek whose frame has not arrived yet
    qint64 m_pendingMs = -1; // a seek not given to the player yet
    int m_seekRetries = 0;
    qint64 m_lastPlayingMs = 0; // where the clip was when last seen running
    int m_restarts = 0;
    QUrl m_url; // of the open clip
    int m_loadTimeoutMs = 0;
    int m_reloads = 0;
    // Declared last, so destroyed first: its thread has ended before the rest goes.
    FrameTap m_frameTap;
};

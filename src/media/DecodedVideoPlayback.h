#pragma once

#include "PlaybackThread.h"

#include "platform/MediaBackend.h"

#include <QObject>

#include <optional>

// A clip played by a decoder of the module's own (PlaybackThread): every call returns at once,
// the pictures arrive queued on the thread that opened the clip.
class DecodedVideoPlayback final : public QObject, public platform::VideoPlayback {
    Q_OBJECT
public:
    DecodedVideoPlayback() = default;
    ~DecodedVideoPlayback() override;

    bool open(const platform::PlayableClip& clip, int loadTimeoutMs, FrameTarget frames, QString& error) override;
    void setEndMark(qint64 ms) override;
    void setEndTarget(EndTarget target) override { m_endTarget = std::move(target); }
    void play() override;
    void pause() override;
    void setPosition(qint64 ms) override;
    void close() override;
    bool isPlaying() const override;
    qint64 position() const override;
    qint64 duration() const override;
    qint64 shownFrameMs() const override;
    float volume() const override { return m_volume; }
    void setVolume(float volume) override;

private:
    void reachedEnd();

    std::optional<PlaybackThread> m_thread; // while a clip is open
    FrameTarget m_frames;
    EndTarget m_endTarget;
    bool m_endHeard = false;
    float m_volume = 1.0f;
};

#pragma once

#include "platform/MaskedClipReader.h"
#include "platform/MediaBackend.h"

#include <QObject>

#include <memory>

// Plays one clip at a time, handing its frames to a target, from a start frame up to an end frame,
// 40 ms a frame. It keeps the clip's reader for as long as the clip is open, so the player reads
// the stored file as it is, and lets it go on close().
class VideoClipPlayer : public QObject {
    Q_OBJECT
public:
    static constexpr int kMsPerFrame = 40;
    static constexpr int kLoadTimeoutMs = 15000;

    explicit VideoClipPlayer(QObject* parent = nullptr);
    ~VideoClipPlayer() override;

    // Opens an opened clip and waits until it can play, at most kLoadTimeoutMs, letting window
    // messages but not the user's input run. Stops at frame `endFrame` (0 or less: at the end).
    // False, with nothing left open, when the clip cannot be played.
    bool open(std::unique_ptr<platform::MaskedClipReader> clip, int startFrame, int endFrame,
              platform::VideoPlayback::FrameTarget frames, QString& error);
    bool isOpen() const { return m_clip != nullptr; }
    void play();
    void gotoFrame(qint64 frame);
    // Stops and lets the clip go.
    void close();

    qint64 startFrame() const { return m_startFrame; }
    bool isPlaying() const;
    qint64 positionMs() const;
    // The sound of the clips; nullptr until the first clip has been opened.
    platform::VolumeControl* volumeControl() const { return m_playback.get(); }

private:
    // Made on the first clip: the program starts without loading any media back end.
    std::unique_ptr<platform::VideoPlayback> m_playback;
    std::unique_ptr<platform::MaskedClipReader> m_clip;
    qint64 m_startFrame = 0;
};

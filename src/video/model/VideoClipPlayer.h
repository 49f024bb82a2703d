#pragma once

#include "platform/MaskedClipReader.h"
#include "platform/MediaBackend.h"

#include <QObject>

#include <functional>
#include <memory>

// Plays one clip at a time through the media module, handing its frames to a target. Every clip
// gets a playback of its own (a reused player loses seeks after a re-open). The clip's reader is
// kept for as long as the clip is open and is let go on close(); the player reads the stored file
// as it is, by its name.
class VideoClipPlayer : public QObject {
    Q_OBJECT
public:
    static constexpr int kLoadTimeoutMs = 15000;
    // Makes the playback of the next clip; false with the reason when there is none.
    using PlaybackFactory = std::function<std::unique_ptr<platform::VideoPlayback>(QString& error)>;

    explicit VideoClipPlayer(QObject* parent = nullptr);
    ~VideoClipPlayer() override;

    // Tests play through a fake; the program through the media module.
    void setPlaybackFactory(PlaybackFactory factory) {
        m_factory = std::move(factory);
        m_spare.reset();
    }
    // Makes the playback of the first clip now, while nobody waits for a picture: the first player
    // of a run loads the media framework's parts, which took from 0.1 to 2 s of the first lesson's
    // opening on a busy machine. Nothing once a clip has been opened, when one is ready or when
    // none can be made.
    void prepare();

    // Opens an opened clip and waits until it can play, at most kLoadTimeoutMs (the media module
    // may wait less). False, with nothing left open, when the clip cannot be played.
    bool open(std::unique_ptr<platform::MaskedClipReader> clip, platform::VideoPlayback::FrameTarget frames,
              QString& error);
    bool isOpen() const { return m_clip != nullptr; }
    // Where the clip pauses and is reported ended (0: its end), and who hears it.
    void setEndMark(qint64 ms);
    void setEndTarget(platform::VideoPlayback::EndTarget target);
    void play();
    void pause();
    void setPositionMs(qint64 ms);
    // Stops and lets the clip go.
    void close();

    bool isPlaying() const;
    qint64 positionMs() const;
    qint64 durationMs() const;
    qint64 shownFrameMs() const;
    QString fileName() const { return m_clip ? m_clip->fileName() : QString(); }
    // The sound of the clips; nullptr until the first clip has been opened.
    platform::VolumeControl* volumeControl() const { return m_playback.get(); }
    // The clip on show takes the program's volume again, after the lesson window changed it.
    void followProgramVolume();

private:
    PlaybackFactory m_factory;
    std::unique_ptr<platform::VideoPlayback> m_playback;
    std::unique_ptr<platform::VideoPlayback> m_spare; // made by prepare(), not used yet
    std::unique_ptr<platform::MaskedClipReader> m_clip;
};

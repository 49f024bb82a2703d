#pragma once

#include "platform/AudioPlayer.h"
#include "platform/PlayableClip.h"
#include "platform/SoundCue.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>

class QImage;

namespace platform {

// A player's own volume, 0.0 (silent) to 1.0 (full).
class VolumeControl {
public:
    virtual ~VolumeControl() = default;
    virtual float volume() const = 0;
    virtual void setVolume(float volume) = 0;
};

// Plays one clip, handing every frame over as a picture. A playback serves one clip only: the
// caller makes a fresh one for the next (a reused player may lose its seeks after a re-open).
class VideoPlayback : public VolumeControl {
public:
    using FrameTarget = std::function<void(const QImage& frame)>;
    using EndTarget = std::function<void()>;

    // Starts loading `clip` and waits until it can play, at most `loadTimeoutMs` (the module may
    // wait less: it never holds the calling thread for long). No window message runs meanwhile.
    // False with the reason, nothing left open, when the clip cannot be played. Frames arrive on
    // the calling thread, queued; every other call returns at once.
    virtual bool open(const PlayableClip& clip, int loadTimeoutMs, FrameTarget frames, QString& error) = 0;
    // Where the running clip ends (0: at its end). On reaching it the clip pauses with the end
    // mark's frame on show, and the end target hears it once; so it does at the end of the clip.
    virtual void setEndMark(qint64 ms) = 0;
    virtual void setEndTarget(EndTarget target) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    // Shows the frame at `ms`, also while paused; a seek the player loses is given again.
    virtual void setPosition(qint64 ms) = 0;
    // Stops and lets the clip's device go; no frame arrives after it.
    virtual void close() = 0;
    virtual bool isPlaying() const = 0;
    virtual qint64 position() const = 0;
    // The clip's length, -1 while unknown.
    virtual qint64 duration() const = 0;
    // The time of the frame on show, -1 before the first; a frame shown by a seek into its middle
    // carries the seek's time.
    virtual qint64 shownFrameMs() const = 0;
};

// Everything that needs the media libraries, made by the media module (platform/MediaModule.h):
// the program itself never links them, so they cost its start nothing.
class MediaBackend {
public:
    virtual ~MediaBackend() = default;
    virtual std::unique_ptr<AudioPlayer> newAudioPlayer() = 0;
    virtual std::unique_ptr<SoundCue> newSoundCue() = 0;
    virtual std::unique_ptr<VideoPlayback> newVideoPlayback() = 0;
};

} // namespace platform

// The one symbol the module exports. The number changes whenever the classes above change, so a
// module of another build is refused instead of called through the wrong layout.
#define VT_MEDIA_BACKEND_ENTRY vantorigoMediaBackendV4

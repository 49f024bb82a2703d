#pragma once

#include "platform/AudioPlayer.h"
#include "platform/SoundCue.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>

class QImage;
class QIODevice;
class QUrl;

namespace platform {

// A player's own volume, 0.0 (silent) to 1.0 (full).
class VolumeControl {
public:
    virtual ~VolumeControl() = default;
    virtual float volume() const = 0;
    virtual void setVolume(float volume) = 0;
};

// Plays one clip at a time, handing every frame over as a picture.
class VideoPlayback : public VolumeControl {
public:
    using FrameTarget = std::function<void(const QImage& frame)>;

    // Starts loading `clip` (open for reading, kept by the caller until close()) and waits until it
    // can play, at most `loadTimeoutMs`, letting window messages but not the user's input run. The
    // playing pauses by itself at `endMs` (0: runs to the end). False with the reason, nothing left
    // open, when the clip cannot be played.
    virtual bool open(QIODevice* clip, const QUrl& url, qint64 endMs, int loadTimeoutMs, FrameTarget frames,
                      QString& error) = 0;
    virtual void play() = 0;
    virtual void setPosition(qint64 ms) = 0;
    // Stops and lets the clip's device go; no frame arrives after it.
    virtual void close() = 0;
    virtual bool isPlaying() const = 0;
    virtual qint64 position() const = 0;
};

// Everything that needs the media libraries, made by the media module (platform/MediaModule.h):
// the program itself never links them, so they cost its start nothing.
class MediaBackend {
public:
    virtual ~MediaBackend() = default;
    virtual std::unique_ptr<AudioPlayer> newAudioPlayer() = 0;
    virtual bool hasAudioOutput() = 0;
    virtual std::unique_ptr<SoundCue> newSoundCue() = 0;
    virtual std::unique_ptr<VideoPlayback> newVideoPlayback() = 0;
};

} // namespace platform

// The one symbol the module exports. The number changes whenever the classes above change, so a
// module of another build is refused instead of called through the wrong layout.
#define VT_MEDIA_BACKEND_ENTRY vantorigoMediaBackendV1

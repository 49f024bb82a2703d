#pragma once

#include "platform/PlayableClip.h"

#include <QImage>
#include <QString>

#include <functional>
#include <memory>

class QObject;

// One clip decoded and timed by its own clock in a thread of its own, pictures and sound. The
// calling thread only leaves orders and reads the state: no call here waits for the decoder,
// except open() for the clip's layout, and the decoder never waits for the calling thread, so
// neither can hold the other. Pictures and the end reach `receiver`'s thread queued; none after
// stop().
class PlaybackThread final {
public:
    struct Listener {
        std::function<void(const QImage& picture)> picture;
        std::function<void()> end;
    };

    PlaybackThread(QObject* receiver, Listener listener);
    ~PlaybackThread();
    PlaybackThread(const PlaybackThread&) = delete;
    PlaybackThread& operator=(const PlaybackThread&) = delete;

    // Starts the decoder and waits at most `timeoutMs` (and never over 1.5 s) for it to have read
    // the clip's layout; false with the reason, the decoder let go, when the clip cannot be played.
    bool open(const platform::PlayableClip& clip, int timeoutMs, QString& error);
    void play();
    void pause();
    // Shows the frame at `ms` (also while paused) and goes on from there.
    void seek(qint64 ms);
    // Where playing pauses with that frame on show and the end is reported (0: the clip's end).
    void setEndMark(qint64 ms);
    void setVolume(float volume);
    // Returns at once; the decoder ends by itself, even one stuck in a read.
    void stop();

    bool isPlaying() const;
    qint64 position() const;
    qint64 duration() const;
    qint64 shownFrameMs() const;
    float volume() const;

    struct Shared;

private:
    std::shared_ptr<Shared> m_shared;
};

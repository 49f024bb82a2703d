/*
 * Passes playback calls to a PlaybackThread that exists only between open() and close(), and the
 * thread's pictures and end signal back to the caller's targets. Without a clip, play, pause and
 * seek do nothing and the queries answer fixed values. The volume outlives a clip and is given to
 * the next one's thread.
 */
#include "DecodedVideoPlayback.h"

DecodedVideoPlayback::~DecodedVideoPlayback() {
    close();
}

bool DecodedVideoPlayback::open(const platform::PlayableClip& clip, int loadTimeoutMs, FrameTarget frames,
                                QString& error) {
    // Also drops the end target, so setEndTarget() has to follow open(), not precede it.
    close();
    m_frames = std::move(frames);
    m_endHeard = false;
    m_thread.emplace(this, PlaybackThread::Listener{[this](const QImage& picture) {
                                                        if (m_frames)
                                                            m_frames(picture);
                                                    },
                                                    [this] { reachedEnd(); }});
    m_thread->setVolume(m_volume);
    if (m_thread->open(clip, loadTimeoutMs, error))
        return true;
    close();
    return false;
}

void DecodedVideoPlayback::setEndMark(qint64 ms) {
    if (m_thread)
        m_thread->setEndMark(ms);
}

void DecodedVideoPlayback::play() {
    if (!m_thread)
        return;
    // A new run may report its end again.
    m_endHeard = false;
    m_thread->play();
}

void DecodedVideoPlayback::pause() {
    if (m_thread)
        m_thread->pause();
}

void DecodedVideoPlayback::setPosition(qint64 ms) {
    if (m_thread)
        m_thread->seek(ms);
}

void DecodedVideoPlayback::close() {
    // The thread goes before the targets its listener calls.
    m_thread.reset();
    m_frames = nullptr;
    m_endTarget = nullptr;
}

bool DecodedVideoPlayback::isPlaying() const {
    return m_thread && m_thread->isPlaying();
}

qint64 DecodedVideoPlayback::position() const {
    return m_thread ? m_thread->position() : 0;
}

qint64 DecodedVideoPlayback::duration() const {
    return m_thread ? m_thread->duration() : -1;
}

qint64 DecodedVideoPlayback::shownFrameMs() const {
    return m_thread ? m_thread->shownFrameMs() : -1;
}

void DecodedVideoPlayback::setVolume(float volume) {
    m_volume = qBound(0.0f, volume, 1.0f);
    if (m_thread)
        m_thread->setVolume(m_volume);
}

void DecodedVideoPlayback::reachedEnd() {
    // Until play() or open() clears the flag, further end signals are dropped.
    if (m_endHeard)
        return;
    m_endHeard = true;
    if (m_endTarget)
        m_endTarget();
}

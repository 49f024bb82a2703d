/*
 * Opens, positions and plays one clip through a platform playback object. The playback is made
 * once and kept for later clips, while `m_clip` exists only during a clip and serves as the open
 * flag that guards the other calls.
 */
#include "results/VideoClipPlayer.h"

#include "platform/MediaModule.h"
#include "platform/MediaVolume.h"

#include <QUrl>

namespace {

// The program's own volume, never the desktop's.
float programVolume() {
    quint16 left = 0;
    quint16 right = 0;
    if (!platform::mediaVolume().waveVolume(left, right))
        return 1.0f;
    // Mean of both channels scaled to 0–1: 65535 and 0 give 0.5.
    return (float(left) + float(right)) / (2.0f * 65535.0f);
}

} // namespace

VideoClipPlayer::VideoClipPlayer(QObject* parent) : QObject(parent) {}

VideoClipPlayer::~VideoClipPlayer() {
    close();
}

bool VideoClipPlayer::open(std::unique_ptr<platform::MaskedClipReader> clip, int startFrame, int endFrame,
                           platform::VideoPlayback::FrameTarget frames, QString& error) {
    close();
    if (!m_playback) {
        platform::MediaBackend* backend = platform::mediaBackend();
        if (!backend) {
            error = platform::mediaModuleError();
            return false;
        }
        m_playback = backend->newVideoPlayback();
    }
    m_clip = std::move(clip);
    m_startFrame = qMax(0, startFrame);
    // Frame 250 becomes 10000 ms; 0 means no end frame.
    const qint64 endMs = endFrame > 0 ? qint64(endFrame) * kMsPerFrame : 0;
    m_playback->setVolume(programVolume());
    // The playback gets a bare pointer to the reader, so `m_clip` must own it before this call and
    // until the playback is closed.
    if (!m_playback->open(m_clip.get(), m_clip->playableUrl(), endMs, kLoadTimeoutMs, std::move(frames), error)) {
        m_clip.reset();
        return false;
    }
    gotoFrame(m_startFrame);
    return true;
}

void VideoClipPlayer::play() {
    if (m_clip)
        m_playback->play();
}

void VideoClipPlayer::gotoFrame(qint64 frame) {
    if (m_clip)
        m_playback->setPosition(frame * kMsPerFrame);
}

void VideoClipPlayer::close() {
    if (!m_clip)
        return;
    // The player lets the device go before the reader closes the file.
    m_playback->close();
    m_clip.reset();
}

bool VideoClipPlayer::isPlaying() const {
    return m_clip && m_playback->isPlaying();
}

qint64 VideoClipPlayer::positionMs() const {
    return m_clip ? m_playback->position() : 0;
}

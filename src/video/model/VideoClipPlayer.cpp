/*
 * Owns the open clip's reader and the playback that reads from it. A non-null m_clip is what marks
 * a clip as open: the transport calls do nothing without it, while m_playback outlives the clip so
 * that its volume can pass to the next one. open() closes the old clip, picks a playback, sets its
 * volume and only then loads.
 */
#include "video/model/VideoClipPlayer.h"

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
    // Averages the two channels into 0..1: 65535 on the left and 0 on the right give 0.5.
    return (float(left) + float(right)) / (2.0f * 65535.0f);
}

std::unique_ptr<platform::VideoPlayback> playbackOfTheMediaModule(QString& error) {
    platform::MediaBackend* backend = platform::mediaBackend();
    if (!backend) {
        error = platform::mediaModuleError();
        return nullptr;
    }
    return backend->newVideoPlayback();
}

} // namespace

VideoClipPlayer::VideoClipPlayer(QObject* parent) : QObject(parent), m_factory(playbackOfTheMediaModule) {}

VideoClipPlayer::~VideoClipPlayer() {
    close();
}

void VideoClipPlayer::prepare() {
    QString error;
    // The reason for a failure is dropped here; open() asks the factory again and passes its error
    // on.
    if (!m_spare && !m_playback)
        m_spare = m_factory(error);
}

bool VideoClipPlayer::open(std::unique_ptr<platform::MaskedClipReader> clip,
                           platform::VideoPlayback::FrameTarget frames, QString& error) {
    close();
    // Moving the spare out leaves m_spare null, so it serves one clip only.
    std::unique_ptr<platform::VideoPlayback> playback = m_spare ? std::move(m_spare) : m_factory(error);
    if (!playback)
        return false;
    // Read before m_playback is replaced, or a volume set through volumeControl() would be lost
    // between clips. Only the first clip starts from the program's volume.
    const float volume = m_playback ? m_playback->volume() : programVolume();
    m_playback = std::move(playback);
    m_playback->setVolume(volume);
    m_clip = std::move(clip);
    if (!m_playback->open(m_clip->playable(), kLoadTimeoutMs, std::move(frames), error)) {
        // The playback stays for its volume, but with no clip isOpen() is false and play() or
        // pause() does nothing.
        m_clip.reset();
        return false;
    }
    return true;
}

void VideoClipPlayer::setEndMark(qint64 ms) {
    if (m_clip)
        m_playback->setEndMark(ms);
}

void VideoClipPlayer::setEndTarget(platform::VideoPlayback::EndTarget target) {
    if (m_clip)
        m_playback->setEndTarget(std::move(target));
}

void VideoClipPlayer::play() {
    if (m_clip)
        m_playback->play();
}

void VideoClipPlayer::pause() {
    if (m_clip)
        m_playback->pause();
}

void VideoClipPlayer::setPositionMs(qint64 ms) {
    if (m_clip)
        m_playback->setPosition(ms);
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

qint64 VideoClipPlayer::durationMs() const {
    return m_clip ? m_playback->duration() : -1;
}

void VideoClipPlayer::followProgramVolume() {
    if (m_playback)
        m_playback->setVolume(programVolume());
}

qint64 VideoClipPlayer::shownFrameMs() const {
    return m_clip ? m_playback->shownFrameMs() : -1;
}

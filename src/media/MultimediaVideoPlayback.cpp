#include "MultimediaVideoPlayback.h"

#include "ClipFileSource.h"

#include <QAudioOutput>
#include <QEventLoop>
#include <QImage>
#include <QMediaPlayer>
#include <QVideoSink>

namespace {

// A frame covers 40 ms; a seek into the middle of one shows it even where the player rounds.
constexpr qint64 kHalfFrameMs = 20;
// A seek answered by no frame within this time was lost by the player and is given again, a few
// times at most (a busy machine may answer late rather than never).
constexpr int kSeekCheckMs = 100;
constexpr int kSeekRetries = 20;
constexpr int kSeekRetriesBeforeReload = 5;
constexpr int kMaxReloads = 2;
// An end of the clip further than this from its length is no real end.
constexpr qint64 kEarlyEndMs = 200;
constexpr int kMaxRestarts = 2;

bool stillLoading(QMediaPlayer::MediaStatus status) {
    return status == QMediaPlayer::NoMedia || status == QMediaPlayer::LoadingMedia;
}

} // namespace

MultimediaVideoPlayback::MultimediaVideoPlayback()
    : m_player(new QMediaPlayer(this)), m_audio(new QAudioOutput(this)),
      m_frameTap(this, [this](const QImage& picture, qint64 startMs) { frameArrived(picture, startMs); }) {
    // Without a sound device the picture still plays, silent.
    m_player->setAudioOutput(m_audio);
    m_seekCheck.setSingleShot(true);
    m_seekCheck.setInterval(kSeekCheckMs);
    connect(&m_seekCheck, &QTimer::timeout, this, &MultimediaVideoPlayback::seekCheck);
    connect(m_player, &QMediaPlayer::positionChanged, this, &MultimediaVideoPlayback::positionChanged);
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::EndOfMedia)
            endOfMedia();
    });
}

MultimediaVideoPlayback::~MultimediaVideoPlayback() {
    close();
}

bool MultimediaVideoPlayback::open(const platform::PlayableClip& clip, int loadTimeoutMs, FrameTarget frames,
                                   QString& error) {
    close();
    if (!clipfilesource::registerOnce(error))
        return false;
    m_open = true;
    m_frames = std::move(frames);
    m_endHeard = false;
    m_shownMs = -1;
    m_seekMs = -1;
    m_pendingMs = -1;
    m_player->setVideoSink(m_frameTap.sink());
    m_url = clipfilesource::addressOf(clip);
    m_loadTimeoutMs = loadTimeoutMs;
    m_reloads = 0;
    m_player->setSource(m_url);
    if (!waitUntilLoaded(loadTimeoutMs, error)) {
        close();
        return false;
    }
    return true;
}

bool MultimediaVideoPlayback::waitUntilLoaded(int timeoutMs, QString& error) {
    if (stillLoading(m_player->mediaStatus()) && m_player->error() == QMediaPlayer::NoError) {
        QEventLoop loop;
        QTimer timeout;
        timeout.setSingleShot(true);
        connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
        connect(m_player, &QMediaPlayer::mediaStatusChanged, &loop, [&loop](QMediaPlayer::MediaStatus status) {
            if (!stillLoading(status))
                loop.quit();
        });
        connect(m_player, &QMediaPlayer::errorOccurred, &loop, &QEventLoop::quit);
        timeout.start(timeoutMs);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (m_player->error() != QMediaPlayer::NoError) {
        error = m_player->errorString();
        return false;
    }
    switch (m_player->mediaStatus()) {
    case QMediaPlayer::InvalidMedia:
        error = QStringLiteral("formato del filmato non riconosciuto");
        return false;
    case QMediaPlayer::NoMedia:
    case QMediaPlayer::LoadingMedia:
        error = QStringLiteral("il filmato non si è aperto entro %1 secondi").arg(timeoutMs / 1000);
        return false;
    default:
        return true;
    }
}

void MultimediaVideoPlayback::play() {
    if (!m_open)
        return;
    m_endHeard = false;
    m_restarts = 0;
    m_lastPlayingMs = m_pendingMs >= 0 ? m_pendingMs : m_player->position();
    giveSeek();
    m_seekMs = -1;
    m_player->play();
}

void MultimediaVideoPlayback::pause() {
    // A player stopped at the clip's end keeps its last frame on show; pausing it would show the
    // first one.
    if (m_open && m_player->playbackState() != QMediaPlayer::StoppedState)
        m_player->pause();
}

void MultimediaVideoPlayback::setPosition(qint64 ms) {
    if (!m_open)
        return;
    // A paused player shows a frame only once it is paused: a stopped one shows nothing.
    if (m_player->playbackState() == QMediaPlayer::StoppedState)
        m_player->pause();
    m_pendingMs = ms;
    // Seeks given before the player has shown its first frame, or while another seek is on its
    // way, can end the clip at once: only the last one is given, when the player is ready for it.
    if (isPlaying() || (m_shownMs >= 0 && m_seekMs < 0))
        giveSeek();
    else
        m_seekCheck.start();
}

void MultimediaVideoPlayback::giveSeek() {
    if (m_pendingMs < 0)
        return;
    m_seekMs = m_pendingMs;
    m_pendingMs = -1;
    m_seekRetries = 0;
    m_player->setPosition(m_seekMs);
    if (!isPlaying())
        m_seekCheck.start();
}

void MultimediaVideoPlayback::seekCheck() {
    if (!m_open || isPlaying())
        return;
    if (m_pendingMs >= 0) {
        giveSeek();
        return;
    }
    if (m_seekMs < 0)
        return;
    if (m_seekRetries > 0 && m_seekRetries % kSeekRetriesBeforeReload == 0 && m_reloads < kMaxReloads) {
        reload();
        return;
    }
    if (m_seekRetries >= kSeekRetries)
        return;
    ++m_seekRetries;
    m_player->setPosition(m_seekMs);
    m_seekCheck.start();
}

void MultimediaVideoPlayback::reload() {
    // Now and then a player answers no seek at all, not even its first frame: the clip is given to
    // it again (twice at most), and the seek with it.
    ++m_reloads;
    const qint64 target = m_seekMs;
    m_player->stop();
    m_player->setSource(QUrl());
    m_shownMs = -1;
    m_seekMs = -1;
    m_seekRetries = 0;
    m_player->setSource(m_url);
    QString error;
    if (!waitUntilLoaded(m_loadTimeoutMs, error))
        return;
    setPosition(target);
}

void MultimediaVideoPlayback::close() {
    m_seekCheck.stop();
    if (!m_open)
        return;
    m_open = false;
    m_frames = nullptr;
    m_endTarget = nullptr;
    m_seekMs = -1;
    m_pendingMs = -1;
    m_player->stop();
    m_player->setSource(QUrl());
    m_player->setVideoSink(nullptr);
}

bool MultimediaVideoPlayback::isPlaying() const {
    return m_player->playbackState() == QMediaPlayer::PlayingState;
}

qint64 MultimediaVideoPlayback::position() const {
    return m_player->position();
}

qint64 MultimediaVideoPlayback::duration() const {
    const qint64 ms = m_player->duration();
    return ms > 0 ? ms : -1;
}

float MultimediaVideoPlayback::volume() const {
    return m_audio->volume();
}

void MultimediaVideoPlayback::setVolume(float volume) {
    m_audio->setVolume(volume);
}

void MultimediaVideoPlayback::frameArrived(const QImage& image, qint64 startMs) {
    if (!m_open)
        return;
    m_shownMs = startMs;
    if (m_seekMs >= 0 && startMs >= 0 && qAbs(startMs - m_seekMs) <= 2 * kHalfFrameMs) {
        m_seekMs = -1;
        m_seekCheck.stop();
    }
    if (m_frames)
        m_frames(image);
    if (m_seekMs < 0 && m_pendingMs >= 0)
        giveSeek();
    if (isPlaying() && m_endMs > 0 && startMs >= m_endMs)
        reachedEnd();
}

void MultimediaVideoPlayback::positionChanged(qint64 positionMs) {
    if (isPlaying())
        m_lastPlayingMs = positionMs;
    if (isPlaying() && m_endMs > 0 && positionMs >= m_endMs)
        reachedEnd();
}

void MultimediaVideoPlayback::endOfMedia() {
    // The first run after a seek on a new player may end at once, long before the clip's end (the
    // player has read the whole file at its opening): it is run again from where it stopped.
    const qint64 length = duration();
    if (m_open && !m_endHeard && length > 0 && m_lastPlayingMs + kEarlyEndMs < length && m_restarts < kMaxRestarts) {
        ++m_restarts;
        m_player->pause();
        m_pendingMs = m_lastPlayingMs;
        m_seekMs = -1;
        giveSeek();
        m_seekMs = -1;
        m_player->play();
        return;
    }
    reachedEnd();
}

void MultimediaVideoPlayback::reachedEnd() {
    if (!m_open || m_endHeard)
        return;
    m_endHeard = true;
    if (m_endMs > 0 && isPlaying()) {
        m_player->pause();
        // Pausing leaves the frame after the mark on show: the mark's own frame is put back. A
        // mark at the clip's end has no frame after it.
        if (m_endMs + kHalfFrameMs < duration())
            setPosition(m_endMs + kHalfFrameMs);
    }
    if (m_endTarget)
        m_endTarget();
}

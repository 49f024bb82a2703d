#include "MultimediaVideoPlayback.h"

#include <QAudioOutput>
#include <QEventLoop>
#include <QImage>
#include <QMediaPlayer>
#include <QTimer>
#include <QVideoFrame>
#include <QVideoSink>

namespace {

bool stillLoading(QMediaPlayer::MediaStatus status) {
    return status == QMediaPlayer::NoMedia || status == QMediaPlayer::LoadingMedia;
}

} // namespace

MultimediaVideoPlayback::MultimediaVideoPlayback()
    : m_player(new QMediaPlayer(this)), m_audio(new QAudioOutput(this)), m_sink(new QVideoSink(this)) {
    m_player->setAudioOutput(m_audio);
    // The sink may report from the decoding thread: the context object brings every frame to ours.
    connect(m_sink, &QVideoSink::videoFrameChanged, this, &MultimediaVideoPlayback::frameChanged);
    connect(m_player, &QMediaPlayer::positionChanged, this, &MultimediaVideoPlayback::positionChanged);
}

MultimediaVideoPlayback::~MultimediaVideoPlayback() {
    close();
}

bool MultimediaVideoPlayback::open(QIODevice* clip, const QUrl& url, qint64 endMs, int loadTimeoutMs,
                                   FrameTarget frames, QString& error) {
    close();
    m_open = true;
    m_endMs = endMs;
    m_frames = std::move(frames);
    m_player->setVideoSink(m_sink);
    m_player->setSourceDevice(clip, url);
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
    if (m_open)
        m_player->play();
}

void MultimediaVideoPlayback::setPosition(qint64 ms) {
    if (m_open)
        m_player->setPosition(ms);
}

void MultimediaVideoPlayback::close() {
    if (!m_open)
        return;
    m_open = false;
    m_frames = nullptr;
    // The player lets the device go before the caller closes it.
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

float MultimediaVideoPlayback::volume() const {
    return m_audio->volume();
}

void MultimediaVideoPlayback::setVolume(float volume) {
    m_audio->setVolume(volume);
}

void MultimediaVideoPlayback::frameChanged(const QVideoFrame& frame) {
    if (!m_frames || !frame.isValid())
        return;
    const QImage image = frame.toImage();
    if (!image.isNull())
        m_frames(image);
}

void MultimediaVideoPlayback::positionChanged(qint64 positionMs) {
    if (m_open && m_endMs > 0 && positionMs >= m_endMs && isPlaying())
        m_player->pause();
}

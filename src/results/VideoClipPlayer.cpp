#include "results/VideoClipPlayer.h"

#include "platform/MediaVolume.h"

#include <QAudioOutput>
#include <QEventLoop>
#include <QMediaPlayer>
#include <QTimer>

namespace {

bool stillLoading(QMediaPlayer::MediaStatus status) {
    return status == QMediaPlayer::NoMedia || status == QMediaPlayer::LoadingMedia;
}

// The program's own volume, never the desktop's.
float programVolume() {
    quint16 left = 0;
    quint16 right = 0;
    if (!platform::mediaVolume().waveVolume(left, right))
        return 1.0f;
    return (float(left) + float(right)) / (2.0f * 65535.0f);
}

} // namespace

VideoClipPlayer::VideoClipPlayer(QObject* parent) : QObject(parent) {}

VideoClipPlayer::~VideoClipPlayer() {
    close();
}

// Made on the first clip: the program starts without loading any media back end.
void VideoClipPlayer::ensurePlayer() {
    if (m_player)
        return;
    m_audio = new QAudioOutput(this);
    m_player = new QMediaPlayer(this);
    m_player->setAudioOutput(m_audio);
    connect(m_player, &QMediaPlayer::positionChanged, this, &VideoClipPlayer::positionChanged);
}

bool VideoClipPlayer::open(std::unique_ptr<platform::MaskedClipReader> clip, int startFrame, int endFrame,
                           QVideoSink* sink, QString& error) {
    close();
    ensurePlayer();
    m_clip = std::move(clip);
    m_startFrame = qMax(0, startFrame);
    m_endMs = endFrame > 0 ? qint64(endFrame) * kMsPerFrame : 0;
    m_audio->setVolume(programVolume());
    m_player->setVideoSink(sink);
    m_player->setSourceDevice(m_clip.get(), m_clip->playableUrl());
    if (!waitUntilLoaded(error)) {
        close();
        return false;
    }
    gotoFrame(m_startFrame);
    return true;
}

bool VideoClipPlayer::waitUntilLoaded(QString& error) {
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
        timeout.start(kLoadTimeoutMs);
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
        error = QStringLiteral("il filmato non si è aperto entro %1 secondi").arg(kLoadTimeoutMs / 1000);
        return false;
    default:
        return true;
    }
}

void VideoClipPlayer::play() {
    if (m_clip)
        m_player->play();
}

void VideoClipPlayer::gotoFrame(qint64 frame) {
    if (m_clip)
        m_player->setPosition(frame * kMsPerFrame);
}

void VideoClipPlayer::close() {
    if (!m_clip)
        return;
    // The player lets the device go before the reader closes the file.
    m_player->stop();
    m_player->setSource(QUrl());
    m_player->setVideoSink(nullptr);
    m_clip.reset();
}

void VideoClipPlayer::positionChanged(qint64 positionMs) {
    if (m_clip && m_endMs > 0 && positionMs >= m_endMs && m_player->playbackState() == QMediaPlayer::PlayingState)
        m_player->pause();
}

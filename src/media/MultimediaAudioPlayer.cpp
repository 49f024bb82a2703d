/*
 * Plays one local file at a time on a QMediaPlayer that play() creates through ensurePlayer(). The
 * player and its output belong to the application, so the guarded pointers turn null if it
 * destroys them, and the other methods check for that.
 */
#include "MultimediaAudioPlayer.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QMediaPlayer>
#include <QUrl>

bool MultimediaAudioPlayer::play(const QString& fileName, QString& error) {
    if (!ensurePlayer()) {
        error = QStringLiteral("Nessuna applicazione attiva");
        return false;
    }
    m_player->stop();
    m_player->setSource(QUrl::fromLocalFile(fileName));
    // Loading is not waited for: only an error already known here is reported to the caller.
    if (m_player->error() != QMediaPlayer::NoError) {
        error = m_player->errorString();
        return false;
    }
    m_player->play();
    return true;
}

void MultimediaAudioPlayer::stop() {
    if (m_player) {
        m_player->stop();
        m_player->setSource(QUrl());
    }
}

bool MultimediaAudioPlayer::isPlaying() {
    return m_player && m_player->playbackState() == QMediaPlayer::PlayingState;
}

void MultimediaAudioPlayer::setVolume(int volume) {
    m_volume = qBound(0, volume, 100);
    if (m_output)
        m_output->setVolume(float(m_volume) / 100.0f);
}

// Made on first use and owned by the application object, so they never outlive it.
bool MultimediaAudioPlayer::ensurePlayer() {
    if (m_player)
        return true;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return false;
    m_output = new QAudioOutput(app);
    // A volume set before the output existed is applied here.
    m_output->setVolume(float(m_volume) / 100.0f);
    m_player = new QMediaPlayer(app);
    m_player->setAudioOutput(m_output);
    // The handler captures the player, not this object, which may be gone while the application
    // still owns the player.
    QMediaPlayer* player = m_player;
    QObject::connect(player, &QMediaPlayer::mediaStatusChanged, player, [player](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::EndOfMedia)
            player->setSource(QUrl());
    });
    return true;
}

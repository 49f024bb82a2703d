#include "platform/AudioPlayer.h"

#include "platform/FacilitySlot.h"
#include "platform/PlatformLog.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QMediaPlayer>
#include <QPointer>
#include <QUrl>

namespace platform {

namespace {

class MultimediaPlayer final : public AudioPlayer {
public:
    bool play(const QString& fileName, QString& error) override {
        if (!ensurePlayer()) {
            error = QStringLiteral("Nessuna applicazione attiva");
            return false;
        }
        m_player->stop();
        m_player->setSource(QUrl::fromLocalFile(fileName));
        if (m_player->error() != QMediaPlayer::NoError) {
            error = m_player->errorString();
            return false;
        }
        m_player->play();
        // Without a sound card the stream plays to a silent sink; the log tells what was read.
        platformLog(5, QStringLiteral("AudioPlayer > Riproduzione audio: ") + fileName);
        return true;
    }

    void stop() override {
        if (m_player) {
            m_player->stop();
            m_player->setSource(QUrl());
        }
    }

    bool isPlaying() override { return m_player && m_player->playbackState() == QMediaPlayer::PlayingState; }

    int volume() override { return m_volume; }

    void setVolume(int volume) override {
        m_volume = qBound(0, volume, 100);
        if (m_output)
            m_output->setVolume(float(m_volume) / 100.0f);
    }

private:
    // Made on first use and owned by the application object, so they never outlive it.
    bool ensurePlayer() {
        if (m_player)
            return true;
        QCoreApplication* app = QCoreApplication::instance();
        if (!app)
            return false;
        m_output = new QAudioOutput(app);
        m_output->setVolume(float(m_volume) / 100.0f);
        m_player = new QMediaPlayer(app);
        m_player->setAudioOutput(m_output);
        QMediaPlayer* player = m_player;
        QObject::connect(player, &QMediaPlayer::mediaStatusChanged, player, [player](QMediaPlayer::MediaStatus status) {
            if (status == QMediaPlayer::EndOfMedia)
                player->setSource(QUrl());
        });
        return true;
    }

    QPointer<QMediaPlayer> m_player;
    QPointer<QAudioOutput> m_output;
    int m_volume = 100;
};

FacilitySlot<AudioPlayer, MultimediaPlayer> g_slot;

} // namespace

AudioPlayer& audioPlayer() {
    return g_slot.get();
}

void setAudioPlayer(AudioPlayer* player) {
    g_slot.install(player);
}

} // namespace platform

#pragma once

#include "platform/AudioPlayer.h"

#include <QPointer>

class QAudioOutput;
class QMediaPlayer;

// The program's spoken-audio channel on a media player and an audio output.
class MultimediaAudioPlayer final : public platform::AudioPlayer {
public:
    bool play(const QString& fileName, QString& error) override;
    void stop() override;
    bool isPlaying() override;
    int volume() override { return m_volume; }
    void setVolume(int volume) override;

private:
    bool ensurePlayer();

    QPointer<QMediaPlayer> m_player;
    QPointer<QAudioOutput> m_output;
    int m_volume = 100;
};

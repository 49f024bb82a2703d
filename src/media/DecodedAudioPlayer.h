#pragma once

#include "PlaybackThread.h"

#include "platform/AudioPlayer.h"

#include <QObject>

#include <optional>

// The program's spoken-audio channel on a decoder of the module's own (PlaybackThread): a stream
// that ends lets its decoder go by itself.
class DecodedAudioPlayer final : public QObject, public platform::AudioPlayer {
    Q_OBJECT
public:
    bool play(const QString& fileName, QString& error) override;
    void stop() override;
    bool isPlaying() override;
    int volume() override { return m_volume; }
    void setVolume(int volume) override;

private:
    std::optional<PlaybackThread> m_thread;
    int m_volume = 100;
};

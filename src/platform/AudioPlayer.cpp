#include "platform/AudioPlayer.h"

#include "platform/FacilitySlot.h"
#include "platform/MediaBackend.h"
#include "platform/MediaModule.h"
#include "platform/PlatformLog.h"

namespace platform {

namespace {

// The player of the media module, made on the first sound: the program constructs this adapter at
// start, when nothing may load the media libraries yet.
class ModuleAudioPlayer final : public AudioPlayer {
public:
    bool play(const QString& fileName, QString& error) override {
        AudioPlayer* player = real();
        if (!player) {
            error = mediaModuleError();
            return false;
        }
        if (!player->play(fileName, error))
            return false;
        // Without a sound card the stream plays to a silent sink; the log tells what was read.
        platformLog(5, QStringLiteral("AudioPlayer > Riproduzione audio: ") + fileName);
        return true;
    }

    void stop() override {
        if (m_real)
            m_real->stop();
    }

    bool isPlaying() override { return m_real && m_real->isPlaying(); }

    int volume() override { return m_volume; }

    void setVolume(int volume) override {
        m_volume = qBound(0, volume, 100);
        if (m_real)
            m_real->setVolume(m_volume);
    }

private:
    AudioPlayer* real() {
        if (!m_real) {
            if (MediaBackend* backend = mediaBackend()) {
                m_real = backend->newAudioPlayer();
                m_real->setVolume(m_volume);
            }
        }
        return m_real.get();
    }

    std::unique_ptr<AudioPlayer> m_real;
    int m_volume = 100;
};

FacilitySlot<AudioPlayer, ModuleAudioPlayer> g_audioPlayerSlot;

} // namespace

AudioPlayer& audioPlayer() {
    return g_audioPlayerSlot.get();
}

void setAudioPlayer(AudioPlayer* player) {
    g_audioPlayerSlot.install(player);
}

} // namespace platform

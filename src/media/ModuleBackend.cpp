#include "MultimediaAudioPlayer.h"
#include "MultimediaVideoPlayback.h"
#include "ToneSoundCue.h"

#include "platform/MediaBackend.h"

namespace {

class ModuleBackend final : public platform::MediaBackend {
public:
    std::unique_ptr<platform::AudioPlayer> newAudioPlayer() override {
        return std::make_unique<MultimediaAudioPlayer>();
    }
    std::unique_ptr<platform::SoundCue> newSoundCue() override { return std::make_unique<ToneSoundCue>(); }
    std::unique_ptr<platform::VideoPlayback> newVideoPlayback() override {
        return std::make_unique<MultimediaVideoPlayback>();
    }
};

} // namespace

extern "C" Q_DECL_EXPORT platform::MediaBackend* VT_MEDIA_BACKEND_ENTRY() {
    static ModuleBackend backend;
    return &backend;
}

#include "DecodedAudioPlayer.h"
#include "DecodedVideoPlayback.h"
#include "ToneSoundCue.h"

#include "platform/MediaBackend.h"

extern "C" {
#include <libavutil/log.h>
}

namespace {

class ModuleBackend final : public platform::MediaBackend {
public:
    ModuleBackend() {
        // The decoders' notes about every odd frame would fill the terminal; their failures reach
        // the caller as the clip's error.
        av_log_set_level(AV_LOG_QUIET);
    }
    std::unique_ptr<platform::AudioPlayer> newAudioPlayer() override { return std::make_unique<DecodedAudioPlayer>(); }
    std::unique_ptr<platform::SoundCue> newSoundCue() override { return std::make_unique<ToneSoundCue>(); }
    std::unique_ptr<platform::VideoPlayback> newVideoPlayback() override {
        return std::make_unique<DecodedVideoPlayback>();
    }
};

} // namespace

extern "C" Q_DECL_EXPORT platform::MediaBackend* VT_MEDIA_BACKEND_ENTRY() {
    static ModuleBackend backend;
    return &backend;
}

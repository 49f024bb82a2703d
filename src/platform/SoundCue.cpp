/*
 * Gives callers one SoundCue: the one set by setSoundCue(), else a ModuleSoundCue that forwards to
 * the media module. The module is first asked when a cue is played, not when soundCue() is called.
 */
#include "platform/SoundCue.h"

#include "platform/MediaBackend.h"
#include "platform/MediaModule.h"

#include <memory>

namespace platform {

namespace {

// The tones of the media module, made on the first cue; silent without the module.
class ModuleSoundCue final : public SoundCue {
public:
    void tone(int frequencyHz, int durationMs) override {
        if (SoundCue* cue = real())
            cue->tone(frequencyHz, durationMs);
    }

    void systemSound(SystemSound sound) override {
        if (SoundCue* cue = real())
            cue->systemSound(sound);
    }

private:
    SoundCue* real() {
        // While no cue has been obtained, each call asks the backend again; once obtained, it is
        // kept.
        if (!m_real) {
            if (MediaBackend* backend = mediaBackend())
                m_real = backend->newSoundCue();
        }
        return m_real.get();
    }

    std::unique_ptr<SoundCue> m_real;
};

SoundCue*& currentCue() {
    static SoundCue* c = nullptr;
    return c;
}

} // namespace

SoundCue& soundCue() {
    if (currentCue())
        return *currentCue();
    static ModuleSoundCue real;
    return real;
}

void setSoundCue(SoundCue* cue) {
    // Only the pointer is stored, so the caller must keep the cue alive until another is set.
    currentCue() = cue;
}

} // namespace platform

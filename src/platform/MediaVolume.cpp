#include "platform/MediaVolume.h"

#include "platform/FacilitySlot.h"
#include "platform/MediaBackend.h"
#include "platform/MediaModule.h"

namespace platform {

namespace {

class ProgramVolume final : public MediaVolume {
public:
    // Only the device question needs the media module; the volume is the program's own value.
    bool hasOutputDevice() override {
        MediaBackend* backend = mediaBackend();
        return backend && backend->hasAudioOutput();
    }

    bool waveVolume(quint16& left, quint16& right) override {
        left = m_left;
        right = m_right;
        return true;
    }

    bool setWaveVolume(quint16 left, quint16 right) override {
        m_left = left;
        m_right = right;
        return true;
    }

private:
    quint16 m_left = 0xFFFF;
    quint16 m_right = 0xFFFF;
};

FacilitySlot<MediaVolume, ProgramVolume> g_slot;

} // namespace

MediaVolume& mediaVolume() {
    return g_slot.get();
}

void setMediaVolume(MediaVolume* v) {
    g_slot.install(v);
}

} // namespace platform

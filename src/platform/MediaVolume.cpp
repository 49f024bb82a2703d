#include "platform/MediaVolume.h"

#include "platform/AudioOutputProbe.h"
#include "platform/FacilitySlot.h"

namespace platform {

namespace {

class ProgramVolume final : public MediaVolume {
public:
    // Asked at every start: answered without the media module, which loads with the first sound.
    bool hasOutputDevice() override { return audioOutputPresent(sessionAudioOutputPlaces()); }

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

FacilitySlot<MediaVolume, ProgramVolume> g_mediaVolumeSlot;

} // namespace

MediaVolume& mediaVolume() {
    return g_mediaVolumeSlot.get();
}

void setMediaVolume(MediaVolume* v) {
    g_mediaVolumeSlot.install(v);
}

} // namespace platform

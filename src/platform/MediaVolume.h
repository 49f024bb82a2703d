#pragma once

#include <QtGlobal>

namespace platform {

// The program's own audio output: whether there is a device to play on at all, and the volume
// of the program's sound, left and right 0..65535. The volume belongs to the program (its
// players apply it), never to the desktop mixer, so nothing needs putting back at exit.
class MediaVolume {
public:
    virtual ~MediaVolume() = default;
    virtual bool hasOutputDevice() = 0;
    // False when the volume cannot be read.
    virtual bool waveVolume(quint16& left, quint16& right) = 0;
    // False when the volume cannot be set.
    virtual bool setWaveVolume(quint16 left, quint16 right) = 0;
};

MediaVolume& mediaVolume();
void setMediaVolume(MediaVolume* volume); // nullptr: the real one again

} // namespace platform

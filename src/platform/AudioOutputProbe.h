#pragma once

#include <QString>

namespace platform {

// Where a sound output is looked for without loading the media libraries: the start asks only
// whether the program could play at all, and loading the whole media stack for that answer would
// cost every start what only the first sound needs.
struct AudioOutputPlaces {
    QString pulseServer;   // $PULSE_SERVER: a sound server named by the desktop
    QString runtimeFolder; // $XDG_RUNTIME_DIR: where a user's sound server keeps its socket
    QString soundDevices;  // the kernel's sound devices (/dev/snd)
};

// The places of the running session.
AudioOutputPlaces sessionAudioOutputPlaces();

// Whether something can take the program's sound: a sound server (PulseAudio or PipeWire) whose
// socket is there, a named server that is not a local socket (it is asked only when played to),
// or a playback device of the kernel. The media back end plays through the same ones.
bool audioOutputPresent(const AudioOutputPlaces& places);

} // namespace platform

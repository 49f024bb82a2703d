#pragma once

#include <QString>

namespace platform {

// Where a sound output is looked for without loading the media libraries: the start asks only
// whether the program could play at all, and loading the whole media stack for that answer would
// cost every start what only the first sound needs.
struct AudioOutputPlaces {
    QString pulseServer;   // $PULSE_SERVER: a sound server named by the desktop
    QString runtimeFolder; // $XDG_RUNTIME_DIR: where a user's sound server keeps its socket
};

// The places of the running session.
AudioOutputPlaces sessionAudioOutputPlaces();

// Whether something can take the program's sound: a sound server speaking PulseAudio's protocol
// (PulseAudio itself, or PipeWire's server for it) whose socket is there, or a named server that
// is not a local socket (it is asked only when played to). The media back end plays through such
// a server only: a kernel's playback device alone, or PipeWire's own socket, gives it no sound.
bool audioOutputPresent(const AudioOutputPlaces& places);

} // namespace platform

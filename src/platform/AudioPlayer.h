#pragma once

#include <QString>

namespace platform {

// The program's one channel of spoken audio (Ogg Vorbis files): one stream at a time, each play
// replacing the previous one, and a volume of the program's own from 0 to 100. A stream that ends
// is released by itself.
class AudioPlayer {
public:
    virtual ~AudioPlayer() = default;
    // Starts the file; false with a reason when it cannot be played.
    virtual bool play(const QString& fileName, QString& error) = 0;
    virtual void stop() = 0;
    virtual bool isPlaying() = 0;
    virtual int volume() = 0;
    virtual void setVolume(int volume) = 0; // 0..100
};

AudioPlayer& audioPlayer();
void setAudioPlayer(AudioPlayer* player); // nullptr: the real one again

} // namespace platform

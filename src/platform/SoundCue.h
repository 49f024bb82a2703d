#pragma once

namespace platform {

// Short sound cues: a tone of a given pitch and length (the old speaker beep) or one of the
// desktop's message sounds. The program never waits for a cue to end.
class SoundCue {
public:
    enum class SystemSound { Stop, Information, Exclamation, Default };

    virtual ~SoundCue() = default;
    virtual void tone(int frequencyHz, int durationMs) = 0;
    virtual void systemSound(SystemSound sound) = 0;
};

SoundCue& soundCue();
void setSoundCue(SoundCue* cue); // nullptr: the real output again

} // namespace platform

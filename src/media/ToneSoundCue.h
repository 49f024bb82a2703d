#pragma once

#include "platform/SoundCue.h"

#include <memory>

class QAudioSink;
class QBuffer;

// Plays generated sine tones on the default audio output; silent when there is none.
class ToneSoundCue final : public platform::SoundCue {
public:
    ToneSoundCue();
    ~ToneSoundCue() override;

    void tone(int frequencyHz, int durationMs) override;
    void systemSound(SystemSound sound) override;

private:
    void play(int frequencyHz, int durationMs);

    std::unique_ptr<QBuffer> m_buffer;
    std::unique_ptr<QAudioSink> m_sink;
};

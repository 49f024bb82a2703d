#include "platform/SoundCue.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>

#include <cmath>
#include <memory>

namespace platform {

namespace {

// Plays generated sine tones on the default audio output; silent when there is none.
class AudioSoundCue final : public SoundCue {
public:
    void tone(int frequencyHz, int durationMs) override { play(frequencyHz, durationMs); }

    void systemSound(SystemSound sound) override {
        switch (sound) {
        case SystemSound::Stop:
            play(330, 180);
            break;
        case SystemSound::Information:
            play(880, 120);
            break;
        case SystemSound::Exclamation:
            play(660, 150);
            break;
        case SystemSound::Default:
            play(520, 80);
            break;
        }
    }

private:
    void play(int frequencyHz, int durationMs) {
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull() || frequencyHz <= 0 || durationMs <= 0)
            return;
        QAudioFormat format;
        format.setSampleRate(44100);
        format.setChannelCount(1);
        format.setSampleFormat(QAudioFormat::Int16);
        if (!device.isFormatSupported(format))
            return;
        const int samples = format.sampleRate() * durationMs / 1000;
        QByteArray pcm(samples * 2, Qt::Uninitialized);
        auto* data = reinterpret_cast<qint16*>(pcm.data());
        for (int i = 0; i < samples; ++i)
            data[i] = static_cast<qint16>(9000 * std::sin(2 * M_PI * frequencyHz * i / format.sampleRate()));
        if (m_sink)
            m_sink->stop();
        m_buffer = std::make_unique<QBuffer>();
        m_buffer->setData(pcm);
        m_buffer->open(QIODevice::ReadOnly);
        m_sink = std::make_unique<QAudioSink>(device, format);
        m_sink->start(m_buffer.get());
    }

    std::unique_ptr<QBuffer> m_buffer;
    std::unique_ptr<QAudioSink> m_sink;
};

SoundCue*& current() {
    static SoundCue* c = nullptr;
    return c;
}

} // namespace

SoundCue& soundCue() {
    if (current())
        return *current();
    static AudioSoundCue real;
    return real;
}

void setSoundCue(SoundCue* cue) { current() = cue; }

} // namespace platform

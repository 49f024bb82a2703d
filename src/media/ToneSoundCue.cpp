/*
 * Builds a sine tone in memory and lets an audio sink play it from a buffer, while the caller goes
 * on at once. The named system sounds are fixed pairs of frequency and length passed to the same
 * play(). One sink and one buffer are kept, so a new tone cuts off the one before.
 */
#include "ToneSoundCue.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>

#include <cmath>

// Defined here, where QBuffer and QAudioSink are complete types, as the unique_ptr members need.
ToneSoundCue::ToneSoundCue() = default;
ToneSoundCue::~ToneSoundCue() = default;

void ToneSoundCue::tone(int frequencyHz, int durationMs) {
    play(frequencyHz, durationMs);
}

void ToneSoundCue::systemSound(SystemSound sound) {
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

void ToneSoundCue::play(int frequencyHz, int durationMs) {
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull() || frequencyHz <= 0 || durationMs <= 0)
        return;
    QAudioFormat format;
    format.setSampleRate(44100);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    // Tested before the old sink is dropped: a tone that cannot play leaves the current one
    // sounding.
    if (!device.isFormatSupported(format))
        return;
    // 120 ms gives 5292 samples, 10584 bytes; the loop fills every one, so the array may start
    // uninitialized.
    const int samples = format.sampleRate() * durationMs / 1000;
    QByteArray pcm(samples * 2, Qt::Uninitialized);
    auto* data = reinterpret_cast<qint16*>(pcm.data());
    for (int i = 0; i < samples; ++i)
        data[i] = static_cast<qint16>(9000 * std::sin(2 * M_PI * frequencyHz * i / format.sampleRate()));
    // The sink goes before the buffer it reads.
    m_sink.reset();
    m_buffer = std::make_unique<QBuffer>();
    // Set before opening, since QBuffer refuses new data while open.
    m_buffer->setData(pcm);
    m_buffer->open(QIODevice::ReadOnly);
    m_sink = std::make_unique<QAudioSink>(device, format);
    m_sink->start(m_buffer.get());
}

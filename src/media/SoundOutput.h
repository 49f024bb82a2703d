#pragma once

#include <QByteArray>

#include <memory>

class PcmQueue;
class QAudioSink;

// The default sound device fed with 16-bit samples from any one thread. The device itself lives in
// a thread kept for sound alone: the thread that feeds it never waits for the window thread, and
// the window thread never waits for the device. While nothing is queued the device plays silence.
class SoundOutput final {
public:
    // Null when the station has no sound device (or no sound server): the caller then keeps time
    // by itself, silent.
    static std::unique_ptr<SoundOutput> openDefault();
    ~SoundOutput();
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    int sampleRate() const { return m_sampleRate; }
    int channels() const { return m_channels; }
    void write(const QByteArray& samples);
    // Silence of this length before what is written next.
    void writeSilence(int ms);
    void clear();
    void setPaused(bool paused);
    void setVolume(float volume);

private:
    SoundOutput(int sampleRate, int channels, QAudioSink* sink, PcmQueue* queue);

    int m_sampleRate;
    int m_channels;
    QAudioSink* m_sink; // lives in the sound thread, deleted there
    PcmQueue* m_queue;  // likewise
};

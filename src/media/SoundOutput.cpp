/*
 * Opens the default sound device in a thread of its own and feeds it through a PcmQueue. Samples,
 * silence, clearing and pausing go straight to the queue, whose mutex lets the feeding thread and
 * the device share it; whatever touches the sink itself is posted to the sound thread. Only
 * openDefault() waits for that thread.
 */
#include "SoundOutput.h"

#include "PcmQueue.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>
#include <QThread>

namespace {

// Must agree with the Int16 format set in openDefault().
constexpr int kBytesPerSample = 2;

// An object living in the thread kept for sound, started on first use and kept to the process's
// end: no device outlives it.
QObject* soundThread() {
    static QObject* anchor = [] {
        auto* thread = new QThread;
        thread->setObjectName(QStringLiteral("vt-sound"));
        auto* object = new QObject;
        object->moveToThread(thread);
        thread->start();
        return object;
    }();
    return anchor;
}

// Runs `work` in the sound thread and waits for it; never from the sound thread itself.
template <typename Work> void inSoundThread(Work work) {
    // Because the caller waits, `work` may capture its local variables by reference.
    QMetaObject::invokeMethod(soundThread(), work, Qt::BlockingQueuedConnection);
}

// The caller does not wait, so `work` must capture by value. Calls for one target run in the order
// posted: a volume change is done before the sink's deletion.
template <typename Work> void laterInSoundThread(QObject* target, Work work) {
    QMetaObject::invokeMethod(target, work, Qt::QueuedConnection);
}

} // namespace

std::unique_ptr<SoundOutput> SoundOutput::openDefault() {
    QAudioSink* sink = nullptr;
    PcmQueue* queue = nullptr;
    QAudioFormat format;
    inSoundThread([&] {
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull())
            return;
        format = device.preferredFormat();
        format.setSampleFormat(QAudioFormat::Int16);
        // Mono and stereo are kept; a device preferring 6 channels is offered 2. A rate under 8000
        // or an unsupported format is tried again at 48000, and if that fails too there is no
        // output.
        if (format.channelCount() < 1 || format.channelCount() > 2)
            format.setChannelCount(2);
        if (format.sampleRate() < 8000 || !device.isFormatSupported(format))
            format.setSampleRate(48000);
        if (!device.isFormatSupported(format))
            return;
        queue = new PcmQueue;
        sink = new QAudioSink(device, format);
        sink->start(queue);
        if (sink->error() != QAudio::NoError) {
            // The sink goes first, as it reads from the queue.
            delete sink;
            delete queue;
            sink = nullptr;
            queue = nullptr;
        }
    });
    if (!sink)
        return nullptr;
    return std::unique_ptr<SoundOutput>(new SoundOutput(format.sampleRate(), format.channelCount(), sink, queue));
}

SoundOutput::SoundOutput(int sampleRate, int channels, QAudioSink* sink, PcmQueue* queue)
    : m_sampleRate(sampleRate), m_channels(channels), m_sink(sink), m_queue(queue) {}

SoundOutput::~SoundOutput() {
    // Copied because this object is gone by the time the sound thread runs the call.
    QAudioSink* sink = m_sink;
    PcmQueue* queue = m_queue;
    laterInSoundThread(sink, [sink, queue] {
        sink->stop();
        delete sink;
        delete queue;
    });
}

void SoundOutput::write(const QByteArray& samples) {
    m_queue->append(samples);
}

void SoundOutput::writeSilence(int ms) {
    // Dividing before the channels come in keeps whole frames: 250 ms at 48000 Hz in stereo is
    // 12000 frames, 48000 bytes.
    const qsizetype bytes = qsizetype(m_sampleRate) * ms / 1000 * m_channels * kBytesPerSample;
    m_queue->append(QByteArray(bytes, '\0'));
}

void SoundOutput::clear() {
    // What the sink has already read is out of reach and still plays.
    m_queue->clear();
}

void SoundOutput::setPaused(bool paused) {
    m_queue->setPaused(paused);
}

void SoundOutput::setVolume(float volume) {
    QAudioSink* sink = m_sink;
    laterInSoundThread(sink, [sink, volume] { sink->setVolume(volume); });
}

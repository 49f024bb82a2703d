#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QMutex>

// The samples waiting for the sound device: written by a decoder, read by the device in its own
// thread. A read never runs dry: what is missing is silence, so the device never stops on an
// empty queue and never needs waking.
class PcmQueue final : public QIODevice {
public:
    PcmQueue();
    void append(const QByteArray& samples);
    void clear();
    // Paused: the device reads silence and the queue keeps its samples.
    void setPaused(bool paused);
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    mutable QMutex m_mutex;
    QByteArray m_samples;
    bool m_paused = false;
};

#include "PcmQueue.h"

#include <cstring>

namespace {

// What a device is offered at most per read: its buffer is far smaller.
constexpr qint64 kOffered = 64 * 1024;

} // namespace

PcmQueue::PcmQueue() {
    open(QIODevice::ReadOnly);
}

void PcmQueue::append(const QByteArray& samples) {
    const QMutexLocker lock(&m_mutex);
    m_samples.append(samples);
}

void PcmQueue::clear() {
    const QMutexLocker lock(&m_mutex);
    m_samples.clear();
}

void PcmQueue::setPaused(bool paused) {
    const QMutexLocker lock(&m_mutex);
    m_paused = paused;
}

qint64 PcmQueue::bytesAvailable() const {
    return kOffered + QIODevice::bytesAvailable();
}

qint64 PcmQueue::readData(char* data, qint64 maxSize) {
    // Whole 16-bit samples only, so that a channel never slips into the next.
    maxSize &= ~qint64(3);
    const QMutexLocker lock(&m_mutex);
    const qint64 taken = m_paused ? 0 : qMin<qint64>(maxSize, m_samples.size()) & ~qint64(3);
    std::memcpy(data, m_samples.constData(), size_t(taken));
    m_samples.remove(0, taken);
    std::memset(data + taken, 0, size_t(maxSize - taken));
    return maxSize;
}

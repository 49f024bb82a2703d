#include "DecodedAudioPlayer.h"

namespace {

// A spoken file is small and local: one that has not shown its layout by then is not played.
constexpr int kOpenTimeoutMs = 5000;

} // namespace

bool DecodedAudioPlayer::play(const QString& fileName, QString& error) {
    stop();
    m_thread.emplace(this, PlaybackThread::Listener{{}, [this] { stop(); }});
    m_thread->setVolume(float(m_volume) / 100.0f);
    if (!m_thread->open({fileName, {}}, kOpenTimeoutMs, error)) {
        m_thread.reset();
        return false;
    }
    m_thread->play();
    return true;
}

void DecodedAudioPlayer::stop() {
    m_thread.reset();
}

bool DecodedAudioPlayer::isPlaying() {
    return m_thread && m_thread->isPlaying();
}

void DecodedAudioPlayer::setVolume(int volume) {
    m_volume = qBound(0, volume, 100);
    if (m_thread)
        m_thread->setVolume(float(m_volume) / 100.0f);
}

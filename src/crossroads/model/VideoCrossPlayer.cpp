/*
 * Adapts the video engine to the CrossPlayer interface, so that the trainer can work in frames and
 * TMPModes. Commands go to the engine, while the position is read from the clip player beneath it.
 * A clip has to be opened before the other calls have anything to act on.
 */
#include "crossroads/model/VideoCrossPlayer.h"

#include "platform/MaskedClipReader.h"

VideoCrossPlayer::VideoCrossPlayer(platform::VideoPlayback::FrameTarget frames) {
    m_engine.hooks.frames = std::move(frames);
    // The end of a range leaves the clip stopped on its last frame, as the trainer expects.
    m_engine.hooks.checkPlayerNotify = [this] {
        // Stopping comes first, so that onEnd can start something new without having it stopped
        // afterwards.
        m_engine.StopVideo();
        if (onEnd)
            onEnd();
    };
}

bool VideoCrossPlayer::open(const QString& fileName, QString& error) {
    auto clip = std::make_unique<platform::MaskedClipReader>(fileName);
    if (!clip->open(QIODevice::ReadOnly)) {
        error = clip->errorString();
        return false;
    }
    // The reader passes to the engine here; a failure at either stage returns false.
    m_engine.VideoSIZE = vsCross;
    return m_engine.AvvioClip(std::move(clip), 0, 0, vsCross, error);
}

void VideoCrossPlayer::close() {
    m_engine.Chiudi();
}

TMPModes VideoCrossPlayer::mode() const {
    switch (m_engine.StatoVideo) {
    case VideoEngine::svInRiproduzione:
        return mpPlaying;
    case VideoEngine::svFermo:
        return mpStopped;
    case VideoEngine::svInPausa:
        return mpPaused;
    case VideoEngine::svAperto:
        return mpOpen;
    default:
        return mpNotReady;
    }
}

int VideoCrossPlayer::position() const {
    if (m_engine.StatoVideo == VideoEngine::svChiuso)
        return 0;
    // A frame's time may read a little before it.
    return int((m_clipPlayer.positionMs() + 5) / (VideoEngine::kUnitsPerFrame / VideoEngine::kUnitsPerMs));
}

void VideoCrossPlayer::seek(int frame) {
    m_engine.GotoVideo(frame);
}

void VideoCrossPlayer::setEnd(int frame) {
    // The engine keeps the end in frames, the clip player in milliseconds; both must be set
    // together.
    m_engine.FineVideo = frame;
    m_clipPlayer.setEndMark(frame * VideoEngine::kUnitsPerFrame / VideoEngine::kUnitsPerMs);
}

int VideoCrossPlayer::length() const {
    return m_engine.DurataVideo > 0 ? int(m_engine.DurataVideo / VideoEngine::kUnitsPerFrame) : 0;
}

void VideoCrossPlayer::play() {
    m_engine.PlayVideo();
}

void VideoCrossPlayer::pause() {
    m_engine.PauseVideo();
}

void VideoCrossPlayer::stop() {
    m_engine.StopVideo();
}

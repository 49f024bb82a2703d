#pragma once

#include "crossroads/model/CrossPlayer.h"
#include "video/model/VideoClipPlayer.h"
#include "video/model/VideoEngine.h"

// The crossroads window's own player (the media-player path): the video engine in the crossroads
// layout over a clip player of its own, its pictures going to the window's picture panel.
class VideoCrossPlayer final : public CrossPlayer {
public:
    explicit VideoCrossPlayer(platform::VideoPlayback::FrameTarget frames);

    VideoClipPlayer& clipPlayer() { return m_clipPlayer; }
    VideoEngine& engine() { return m_engine; }

    bool open(const QString& fileName, QString& error) override;
    void close() override;
    TMPModes mode() const override;
    int position() const override;
    void seek(int frame) override;
    void setEnd(int frame) override;
    int length() const override;
    void play() override;
    void pause() override;
    void stop() override;

private:
    VideoClipPlayer m_clipPlayer;
    VideoEngine m_engine{m_clipPlayer};
};

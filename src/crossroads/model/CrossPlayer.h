#pragma once

#include <QString>

#include <functional>

// The media player's states, as the crossroads trainer reads them.
enum TMPModes : int { mpNotReady, mpStopped, mpPlaying, mpRecording, mpSeeking, mpPaused, mpOpen };

// What the crossroads engine needs of a player, in frames of the clip: the program's is the video
// engine's clip player, the tests' a fake with a clock of its own.
class CrossPlayer {
public:
    virtual ~CrossPlayer() = default;

    // Opens the clip stopped on its first frame; false with the reason, nothing left open.
    virtual bool open(const QString& fileName, QString& error) = 0;
    virtual void close() = 0;
    virtual TMPModes mode() const = 0;
    virtual int position() const = 0;
    virtual void seek(int frame) = 0;
    // Where a play stops and is reported ended.
    virtual void setEnd(int frame) = 0;
    // Frames of the clip; 0 while unknown.
    virtual int length() const = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    // Stopped, the frame on show stays.
    virtual void stop() = 0;

    // Told once when a play reaches its end and stops there.
    std::function<void()> onEnd;
};

#pragma once

#include "platform/MediaBackend.h"

#include <QImage>
#include <QStringList>

// A clip player that plays nothing: it records the commands, answers the position and length it
// is told, and reports the end when a test says the clip got there.
class FakeVideoPlayback final : public platform::VideoPlayback {
public:
    bool open(const platform::PlayableClip&, int, FrameTarget target, QString& error) override {
        if (!openError.isEmpty()) {
            error = openError;
            return false;
        }
        frames = std::move(target);
        opened = true;
        commands << QStringLiteral("open");
        return true;
    }
    void setEndMark(qint64 ms) override { endMs = ms; }
    void setEndTarget(EndTarget target) override { end = std::move(target); }
    void play() override {
        playing = true;
        commands << QStringLiteral("play");
    }
    void pause() override {
        playing = false;
        commands << QStringLiteral("pause");
    }
    void setPosition(qint64 ms) override {
        positionMs = ms;
        commands << QStringLiteral("seek %1").arg(ms);
    }
    void close() override {
        opened = false;
        playing = false;
        commands << QStringLiteral("close");
    }
    bool isPlaying() const override { return playing; }
    qint64 position() const override { return positionMs; }
    qint64 duration() const override { return durationMs; }
    qint64 shownFrameMs() const override { return positionMs; }
    float volume() const override { return level; }
    void setVolume(float volume) override { level = volume; }

    // The clip got to its end mark (or its end): the player pauses there and says so.
    void reachEnd() {
        playing = false;
        if (end)
            end();
    }

    QString openError;
    QStringList commands;
    FrameTarget frames;
    EndTarget end;
    bool opened = false;
    bool playing = false;
    qint64 positionMs = 0;
    qint64 durationMs = 4000;
    qint64 endMs = 0;
    float level = 1.0f;
};

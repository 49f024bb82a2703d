#pragma once

#include "crossroads/model/CrossPlayer.h"

#include <QStringList>

#include <functional>

// A crossroads player that shows nothing and runs on a clock of the test's: tick() moves a play
// on by some frames and, at its end frame, stops there and tells the engine once.
class FakeCrossPlayer final : public CrossPlayer {
public:
    bool open(const QString& fileName, QString& error) override {
        if (onOpen)
            onOpen(fileName);
        if (!openError.isEmpty()) {
            error = openError;
            return false;
        }
        opened = fileName;
        current = mpStopped;
        frame = 0;
        commands << QStringLiteral("open");
        return true;
    }
    void close() override {
        opened.clear();
        current = mpNotReady;
        commands << QStringLiteral("close");
    }
    TMPModes mode() const override { return current; }
    int position() const override { return frame; }
    void seek(int to) override {
        frame = to;
        commands << QStringLiteral("seek %1").arg(to);
    }
    void setEnd(int to) override { end = to; }
    int length() const override { return frames; }
    void play() override {
        current = mpPlaying;
        commands << QStringLiteral("play %1-%2").arg(frame).arg(end);
    }
    void pause() override {
        current = mpPaused;
        commands << QStringLiteral("pause");
    }
    void stop() override {
        if (current != mpNotReady)
            current = mpStopped;
    }

    // The clock: a play goes on by `count` frames, ending on its end frame.
    void tick(int count) {
        if (current != mpPlaying)
            return;
        frame += count;
        if (frame >= end) {
            frame = end;
            current = mpStopped;
            ++ends;
            if (onEnd)
                onEnd();
        }
    }

    std::function<void(const QString& fileName)> onOpen;
    QString openError;
    QString opened;
    QStringList commands;
    TMPModes current = mpNotReady;
    int frame = 0;
    int end = 0;
    int frames = 1200;
    int ends = 0;
};

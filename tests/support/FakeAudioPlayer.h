/*
 * Stands in for audio playback with plain fields that a test sets beforehand and reads afterwards;
 * no time passes, so a started file keeps counting as playing until stop().
 */
#pragma once

#include "platform/AudioPlayer.h"

#include <QStringList>

// Records the files played and the stops; a file in `unplayable` fails to start.
class FakeAudioPlayer final : public platform::AudioPlayer {
public:
    bool play(const QString& fileName, QString& error) override {
        // A refused file leaves `played` and `playing` as they were, so an earlier playback still
        // counts as running.
        if (unplayable.contains(fileName)) {
            error = QStringLiteral("formato non riconosciuto");
            return false;
        }
        played << fileName;
        playing = true;
        return true;
    }
    void stop() override {
        ++stops;
        playing = false;
    }
    bool isPlaying() override { return playing; }
    int volume() override { return level; }
    void setVolume(int volume) override { level = volume; }

    QStringList played;
    QStringList unplayable;
    int stops = 0;
    bool playing = false;
    int level = 100;
};

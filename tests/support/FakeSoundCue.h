#pragma once

#include "platform/SoundCue.h"

#include <QString>
#include <QStringList>

// Records every cue instead of playing it: "tone 440 25", "system Stop" ...
class FakeSoundCue final : public platform::SoundCue {
public:
    void tone(int frequencyHz, int durationMs) override {
        played << QStringLiteral("tone %1 %2").arg(frequencyHz).arg(durationMs);
    }
    void systemSound(SystemSound sound) override {
        static const char* names[] = {"Stop", "Information", "Exclamation", "Default"};
        played << QStringLiteral("system ") + QLatin1String(names[static_cast<int>(sound)]);
    }
    QStringList played;
};

// The fake every test runs with; cleared before each test.
FakeSoundCue& testSoundCue();

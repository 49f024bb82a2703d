#pragma once

#include "crossroads/model/CrossPlayer.h"

#include <QString>

#include <functional>

// The crossroads clip in use.
struct TCrossEngineInfo {
    QString FileName; // the open clip; empty when none is open
    int StartPos = 0;
    int EndPos = 0;
    int Length = 0;
    int Position = 0;
    TMPModes Mode = mpNotReady;
};

// The crossroads window's playback operations over its player, in frames of the clip layout. The
// stored clip is read as it is, through its masked reader: nothing is renamed or rewritten.
class CrossEngine {
public:
    struct Hooks {
        // Vehicles of the crossroads loaded (N), its right animation's end (FErr1).
        std::function<int()> numeroVeicoli;
        std::function<int()> fineGiusta;
        // Places the click areas before the clip is rewound (PosizionaHotspot).
        std::function<void()> posizionaHotspot;
        // The input goes back to standby when the clip closes.
        std::function<void()> standby;
        // A play reached its end and stopped there (CheckPlayerNotify).
        std::function<void()> fine;
    };

    explicit CrossEngine(CrossPlayer& player);

    Hooks hooks;
    TCrossEngineInfo CrossEngineInfo;

    void CrossEngineInit();
    bool CrossEngineOpen(const QString& NomeFile);
    TMPModes CrossEngineMode();
    // Pos >= 0 seeks there (clamped to the clip); the position either way.
    int CrossEnginePosition(int Pos);
    int CrossEngineStartPos(int Start);
    int CrossEngineEndPos(int Endp);
    int GetCrossEngineLength();
    int CrossEnginePlay();
    int CrossEnginePause();
    int CrossEngineStop();
    // Back to the start of the right animation, stopped.
    void RiavvolgiCross();
    void CloseCross();
    // Forgets the clip; false when the file does not exist.
    bool ChiudiVideoFile(const QString& NomeFile);

private:
    int clamp(int frame) const;
    int numeroVeicoli() const { return hooks.numeroVeicoli ? hooks.numeroVeicoli() : 0; }

    CrossPlayer& m_player;
};

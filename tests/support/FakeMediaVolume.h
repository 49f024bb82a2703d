/*
 * Holds two channel levels in memory, so a read gives back what the last accepted write stored.
 */
#pragma once

#include "platform/MediaVolume.h"

// A volume control that works unless `supported` is false.
class FakeMediaVolume final : public platform::MediaVolume {
public:
    bool hasOutputDevice() override { return device; }
    bool waveVolume(quint16& l, quint16& r) override {
        // The levels are filled in even when the answer is false; only the return value tells
        // failure.
        l = left;
        r = right;
        return supported;
    }
    bool setWaveVolume(quint16 l, quint16 r) override {
        if (!supported)
            return false;
        left = l;
        right = r;
        return true;
    }

    bool device = true;
    bool supported = true;
    quint16 left = 0xFFFF;
    quint16 right = 0xFFFF;
};

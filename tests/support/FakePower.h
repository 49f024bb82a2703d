/*
 * Answers a power-off request with a preset result and logs it; nothing is really switched off.
 */
#pragma once

#include "platform/Power.h"

#include <QStringList>

// Records "poweroff" and answers `accept`.
class FakePower final : public platform::Power {
public:
    bool powerOff() override {
        requests << QStringLiteral("poweroff");
        return accept;
    }

    QStringList requests;
    bool accept = true;
};

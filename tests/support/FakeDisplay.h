#pragma once

#include "platform/Display.h"

#include <QList>
#include <QStringList>

// A screen of `mode` that accepts the modes of `accepted`. Records every change request:
// "mode 1366x768x32 <how>" (how 0 temporary, 1 persistent, 2 test only, 3 full screen),
// "gamma", "taskbar show|hide", "highlight #rrggbb".
class FakeDisplay final : public platform::Display {
public:
    // The ramp of a screen nobody has corrected: output follows input.
    static platform::GammaRamp straightRamp() {
        platform::GammaRamp straight;
        for (int i = 0; i < 256; ++i)
            straight.red[i] = straight.green[i] = straight.blue[i] = static_cast<quint16>(i * 257);
        return straight;
    }

    int logicalDpi() override { return dpi; }
    platform::DisplayMode currentMode() override { return mode; }
    bool setMode(const platform::DisplayMode& m, ModeChange how) override {
        requests
            << QStringLiteral("mode %1x%2x%3 %4").arg(m.width).arg(m.height).arg(m.depth).arg(static_cast<int>(how));
        if (!accepted.contains(m))
            return false;
        if (how != ModeChange::TestOnly)
            mode = m;
        return true;
    }
    bool gammaRamp(platform::GammaRamp& r) override {
        r = ramp;
        return gammaReadable;
    }
    bool setGammaRamp(const platform::GammaRamp& r) override {
        requests << QStringLiteral("gamma");
        ramp = r;
        return true;
    }
    bool setTaskBarVisible(bool visible) override {
        requests << (visible ? QStringLiteral("taskbar show") : QStringLiteral("taskbar hide"));
        return true;
    }
    QColor highlightColor() override { return highlight; }
    bool setHighlightColor(const QColor& color) override {
        requests << QStringLiteral("highlight ") + color.name();
        highlight = color;
        return true;
    }

    int dpi = 96;
    platform::DisplayMode mode{1024, 768, 32};
    QList<platform::DisplayMode> accepted;
    platform::GammaRamp ramp = straightRamp();
    bool gammaReadable = true;
    QColor highlight = QColor(0, 120, 215);
    QStringList requests;
};

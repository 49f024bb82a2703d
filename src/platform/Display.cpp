/*
 * Reads the screen and the palette through Qt, and changes the mode and the gamma ramp through
 * XRandR. Each changing method asks isRealMode() first: in safe mode it leaves a line in the
 * journal and returns true, so the caller goes on as if the change had been made. Reads are
 * answered by the real desktop in both modes.
 */
#include "platform/Display.h"

#include "platform/FacilitySlot.h"
#include "platform/SafeMode.h"
#include "platform/SafeModeJournal.h"
#include "platform/XRandr.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>

#include <cmath>

namespace platform {

namespace {

QString modeText(const DisplayMode& mode) {
    return QStringLiteral("%1x%2x%3").arg(mode.width).arg(mode.height).arg(mode.depth);
}

// Without a QGuiApplication there is no screen to ask; callers then fall back to 96 dpi or an
// all-zero mode.
QScreen* primaryScreen() {
    return qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
}

class DesktopDisplay final : public Display {
public:
    int logicalDpi() override {
        const QScreen* screen = primaryScreen();
        return screen ? static_cast<int>(std::lround(screen->logicalDotsPerInchX())) : 96;
    }

    DisplayMode currentMode() override {
        const QScreen* screen = primaryScreen();
        if (!screen)
            return {};
        // Qt gives the size in device-independent pixels: 1280x720 at a ratio of 1.5 is the mode
        // 1920x1080.
        const QSize size = screen->size() * screen->devicePixelRatio();
        return {size.width(), size.height(), screen->depth()};
    }

    bool setMode(const DisplayMode& mode, ModeChange how) override {
        // A test changes nothing, so it comes before the safe-mode check and leaves no line in the
        // journal.
        if (how == ModeChange::TestOnly)
            return xrandr::hasMode(mode.width, mode.height);
        if (!isRealMode()) {
            recordSafeModeRequest(QStringLiteral("Display"), QStringLiteral("risoluzione ") + modeText(mode));
            return true;
        }
        // The remaining kinds of change are treated alike.
        return xrandr::setMode(mode.width, mode.height);
    }

    bool gammaRamp(GammaRamp& ramp) override { return xrandr::gammaRamp(ramp); }

    bool setGammaRamp(const GammaRamp& ramp) override {
        if (!isRealMode()) {
            // One sample of the red channel stands for the ramp: a linear one, with level i at i *
            // 257, is recorded as 32896.
            recordSafeModeRequest(QStringLiteral("Display"),
                                  QStringLiteral("gamma, rosso %1 a metà scala").arg(ramp.red[128]));
            return true;
        }
        return xrandr::setGammaRamp(ramp);
    }

    bool setTaskBarVisible(bool visible) override {
        if (!isRealMode()) {
            recordSafeModeRequest(QStringLiteral("Display"),
                                  visible ? QStringLiteral("mostra barra") : QStringLiteral("nascondi barra"));
            return true;
        }
        return false;
    }

    QColor highlightColor() override {
        return qGuiApp ? QGuiApplication::palette().color(QPalette::Highlight) : QColor();
    }

    bool setHighlightColor(const QColor& color) override {
        if (!isRealMode()) {
            recordSafeModeRequest(QStringLiteral("Display"), QStringLiteral("colore evidenziazione ") + color.name());
            return true;
        }
        if (!qGuiApp)
            return false;
        QPalette palette = QGuiApplication::palette();
        // Changes a copy of the current palette, so the other colours stay; nothing shows until
        // setPalette().
        palette.setColor(QPalette::Highlight, color);
        QGuiApplication::setPalette(palette);
        return true;
    }
};

FacilitySlot<Display, DesktopDisplay> g_displaySlot;

} // namespace

Display& display() {
    return g_displaySlot.get();
}

void setDisplay(Display* d) {
    g_displaySlot.install(d);
}

} // namespace platform

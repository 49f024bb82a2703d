// The login window's part in the desktop it borrows: gamma, colours and the window state.
#include "core/DisplayState.h"
#include "shell/FormLogin.h"

#include "core/Globals.h"
#include "core/Log.h"
#include "core/LogText.h"
#include "settings/Opzioni.h"
#include "toolbox/DesktopRestore.h"
#include "toolbox/GammaSetting.h"
#include "toolbox/TrkTools.h"

#include <QEvent>
#include <QWindowStateChangeEvent>

namespace {

QString gammaOption() {
    return Opzioni.Param_EDisplay.GetParameter(QStringLiteral("PGammaCorrection"));
}

} // namespace

void TFormLogin::GammaCorrection(QObject* Sender) {
    const GammaDecision decision = DecideGamma(gammaOption(), Sender != nullptr);
    switch (decision.action) {
    case GammaDecision::Action::Nothing:
        return;
    case GammaDecision::Action::Disable:
        Opzioni.Param_EDisplay.SetParameter(QStringLiteral("PGammaCorrection"), QStringLiteral("Disabilitata"));
        return;
    case GammaDecision::Action::Apply:
        // The ramp found before the first change is the desktop's own; later readings would only
        // give back our own ramp. So it is asked for once, and a display whose ramp cannot be read
        // or makes no sense is left alone.
        if (!m_gammaAsked) {
            m_gammaAsked = true;
            m_gammaKept = rkTools.GammaBoost(gmGetDefault, 0);
        }
        if (m_gammaKept)
            m_gammaApplied = rkTools.GammaBoost(gmSetValue, decision.value) || m_gammaApplied;
        return;
    }
}

void TFormLogin::FormClose() {
    if (gammaOption() == QLatin1String("Disabilitata") || !m_gammaApplied)
        return;
    if (!rkTools.GammaBoost(gmSetDefault, 0))
        rkTools.GammaBoost(gmSetValue, 128);
}

bool TFormLogin::RipristinaWinMods() {
    const bool allDone = RestoreDesktop(OldColor);
    WriteLog({}, 5,
             QStringLiteral("TFormLogin.RipristinaWinMods > Ripristino colori, risoluzione, taskbar, StartButton e "
                            "cancella i log = ") +
                 logtext::trueFalse(allDone));
    return allDone;
}

void TFormLogin::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || m_destroyed)
        return;
    const bool wasMinimized = static_cast<QWindowStateChangeEvent*>(event)->oldState().testFlag(Qt::WindowMinimized);
    if (isMinimized() && !wasMinimized)
        ApplicationEventsMinimize();
    else if (!isMinimized() && wasMinimized)
        ApplicationEventsRestore();
}

void TFormLogin::ApplicationEventsMinimize() {
    RipristinaWinMods();
}

void TFormLogin::ApplicationEventsRestore() {
    displayState().vtScreenMode = GetSizeInterfaccia();
}

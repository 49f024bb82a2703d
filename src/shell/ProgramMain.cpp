#include "shell/ProgramMain.h"

#include "core/Log.h"
#include "core/MessageService.h"
#include "core/ProgramLanguage.h"
#include "packages/JfPkgHost.h"
#include "platform/FontConfiguration.h"
#include "platform/ModalFocus.h"
#include "platform/PlatformLog.h"
#include "settings/Opzioni.h"
#include "shell/FormBlend.h"
#include "shell/FormLogin.h"
#include "shell/FormsRegistry.h"
#include "shell/InstanceLock.h"
#include "shell/LoginLinks.h"
#include "shell/ProgramEnd.h"
#include "toolbox/TrkTools.h"
#include "toolbox/ui/WindowTools.h"
#include "widgets/KeyOwnership.h"
#include "widgets/ProgramLook.h"

#include <QApplication>

#include <exception>

namespace {

constexpr int kInitFailureExitCode = 1;
constexpr int kRefusalCues = 3;
constexpr int kCuePauseMs = 300;

bool refuseLargeFonts() {
    int fontSz = 0;
    if (!rkTools.HasLargeFont(fontSz))
        return false;
    messages().vTShowMessage(nullptr,
                             {QStringLiteral("È stata rilevata una dimensione dei font di sistema non compatibile: "
                                             "selezionare nelle impostazioni dello schermo del desktop la scala "
                                             "\"100%\" (caratteri a 96 dpi).<br>Non è possibile avviare il "
                                             "programma, procedere prima con la modifica.")});
    WriteLog({}, 2,
             QStringLiteral("program Vantorigo() - Dimensione caratteri nelle impostazioni di visualizzazione: %1 dpi.")
                 .arg(fontSz));
    return true;
}

void refuseSecondCopy() {
    WriteLog({}, 3,
             QStringLiteral("program Vantorigo() > Impossibile avviare ") + QApplication::applicationDisplayName() +
                 QStringLiteral(", è gia in esecuzione."));
    for (int i = 0; i < kRefusalCues; ++i) {
        PlayBeep(1);
        TrkToolsText::Delay(kCuePauseMs);
    }
}

// Every part of the program counts on all of its windows: a failure is reported here and the
// caller ends the program.
bool createForms(FormsRegistry& forms, ProgramForm first, ProgramForm last) {
    try {
        forms.create(first, last);
        return true;
    } catch (const std::exception& e) {
        messages().vTShowMessage(
            nullptr, {QStringLiteral("È avvenuto un errore durante l'inizializzazione dell'applicazione.")});
        WriteLog({}, 2,
                 QStringLiteral("program Vantorigo() - Errore di inizializzazione - Eccezione: ") +
                     QString::fromLocal8Bit(e.what()));
        return false;
    }
}

} // namespace

int ProgramMain() {
    platform::setLogSink([](int level, const QString& text) { WriteLog({}, level, text); });
    // From here on the code without windows speaks through the real boxes.
    setMessages(&windowTools);
    QApplication::setApplicationName(QStringLiteral("Vantorigo"));
    QApplication::setApplicationDisplayName(QStringLiteral("Vantorigo"));
    // Only the login window's closing ends the program, not the last of some other windows.
    QApplication::setQuitOnLastWindowClosed(false);
    installKeyOwnership();
    // A menu or a dialog opened on a key shows without a needless wait for the display.
    platform::installModalFocusHandOver();
    EndProgramOnTerminationSignals();
    if (!useQtTexts(0))
        WriteLog({}, 5,
                 QStringLiteral("program Vantorigo() > Testi di Qt in italiano non installati "
                                "(pacchetto qt6-translations-l10n): finestre di dialogo di sistema in inglese."));

    if (refuseLargeFonts())
        return 0;
    InstanceLock instance;
    if (!instance.tryLock()) {
        refuseSecondCopy();
        return 0;
    }

    // The "System" messages and "User" pictures every package and window reads.
    JfPkgHost packages(JfPkgHost::Skin::Later);

    FormsRegistry& forms = formsRegistry();
    forms.setFactory(ProgramForm::Login, [] { return new TFormLogin; });
    forms.setFactory(ProgramForm::Blend, [] { return new TFormBlend; });
    // Before the login window exists: its first picture has the program's look, and no window
    // is styled twice.
    applyProgramLook();
    // The login window goes on screen as soon as it exists; the other windows are made behind it
    // as the first step of its start, before anything there needs them.
    platform::waitForFontConfiguration();
    if (!createForms(forms, ProgramForm::Login, ProgramForm::Login)) {
        forms.destroyAll();
        return kInitFailureExitCode;
    }
    loginLinks().createOtherWindows = [&forms, &packages] {
        packages.LoadSkin();
        if (createForms(forms, ProgramForm::SimVr, ProgramForm::SchedaEsame))
            return true;
        QApplication::exit(kInitFailureExitCode);
        return false;
    };

    liveForm<TFormLogin>()->show();
    programEndSteps().leave = [](int code) { QApplication::exit(code); };
    // A home or stick student file found unusable ends the program the same way.
    Opzioni.hooks.terminate = [] { EndProgram(QStringLiteral("file dell'allievo non utilizzabile")); };
    const int exitCode = QApplication::exec();
    programEndSteps().leave = nullptr;
    Opzioni.hooks.terminate = nullptr;
    loginLinks().createOtherWindows = nullptr;
    forms.destroyAll();
    return exitCode;
}

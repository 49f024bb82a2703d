/*
 * Runs the login window from its first picture to the end of the program. showEvent places the
 * window and leaves the real start to FormShow, which reads the options, checks the operating
 * mode, sets up screen and audio and only then lets activation count. Activation clears the fields
 * and starts the focus timer, or logs in at once in the home and stick modes; the button, Return
 * and the menu reach the same vTLogin. A filter on the whole application notes each input for the
 * idle work and holds back some events. FormDestroy, guarded by m_destroyed, undoes the start
 * once.
 */
#include "shell/FormLogin.h"

#include "core/DisplayState.h"
#include "core/Globals.h"
#include "core/InstallPaths.h"
#include "core/Log.h"
#include "core/LogText.h"
#include "core/MessageService.h"
#include "core/ProgramLanguage.h"
#include "core/ScreenLayout.h"
#include "core/StudentSession.h"
#include "core/TextTable.h"
#include "core/WaitCursor.h"
#include "packages/JfPkgImages.h"
#include "platform/AppDirs.h"
#include "platform/BuildMarker.h"
#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/PathMap.h"
#include "settings/CommandLine.h"
#include "settings/LoginAccess.h"
#include "settings/Opzioni.h"
#include "shell/Application.h"
#include "shell/FormBlend.h"
#include "shell/FrmDebug.h"
#include "shell/LoginLinks.h"
#include "shell/PowerOffListener.h"
#include "shell/ProgramEnd.h"
#include "startup/StartupSweep.h"
#include "students/ArchiveReadAhead.h"
#include "toolbox/TrkTools.h"
#include "toolbox/ui/WindowTools.h"
#include "widgets/BgrColor.h"
#include "widgets/MappingExposeOnce.h"
#include "widgets/PanelReflection.h"
#include "widgets/ProgressSpinner.h"
#include "widgets/SmoothPanel.h"
#include "widgets/TouchKeyboard.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegion>
#include <QWindow>

#include <cmath>
#include <exception>
#include <stdexcept>

namespace {

// In blue-green-red byte order, as colorFromBgr takes it; the middle byte 0x80 gives green 128 and
// no red or blue.
constexpr quint32 kHighlightGreen = 0x008000;
// Added to Idle.TimeWaitAppIdle for the pulse's interval, so that the full wait has run out when
// the pulse comes: a wait of 1000 ms gives a pulse after 1100 ms.
constexpr int kIdlePulseMarginMs = 100;
// Long enough for the typed character to be painted first, far shorter than the pause before
// Return.
constexpr int kReadAheadAfterMs = 5;
// Index of the touch keyboard's key that opens the debug window together with Ctrl and Alt;
// KeyBoardKeyDown compares KeyPress with it.
constexpr int kDebugKeyIndex = 28;
// A window that gets no picture (no screen to expose it) starts anyway after this.
constexpr int kStartWithoutPictureMs = 1000;

bool ctrlAndAltHeld() {
    return rkTools.CtrlKeyPressed(VK_CONTROL) && rkTools.CtrlKeyPressed(VK_MENU);
}

QString displayOption(const char* name) {
    return Opzioni.Param_EDisplay.GetParameter(QLatin1String(name));
}

// The exact word of the option. forcedFourThirds compares the loaded options with it and showEvent
// the stored word, so both must use this one constant or the first picture and the final layout
// could differ.
const QString kFourThirds = QStringLiteral("4:3 forzato");

bool forcedFourThirds() {
    return displayOption("PForzaAspectRatio4terzi") == kFourThirds;
}
QString baseOption(const char* name) {
    return Opzioni.Param_EBase.GetParameter(QLatin1String(name));
}

// Kept apart from isUserInput because ApplicationEventsMessage swallows some mouse events, while
// the wheel and touch only count as input there.
bool isMouseInput(QEvent::Type type) {
    return type == QEvent::MouseMove || type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
           type == QEvent::MouseButtonDblClick;
}

bool isUserInput(QEvent::Type type) {
    return isMouseInput(type) || type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::Wheel ||
           type == QEvent::TouchBegin || type == QEvent::TouchUpdate || type == QEvent::TouchEnd;
}

// The program's volume as a percentage, the way the quiz audio speaks of it.
quint8 programVolume() {
    // Only the left channel's low 16 bits count: 0x8000 is 32768 of 65535 and gives 50. A volume
    // that cannot be read gives 0.
    quint32 left = 0, right = 0;
    if (!rkTools.GetWaveVolumeWAV(left, right))
        return 0;
    return static_cast<quint8>(std::lround((left & 0xFFFF) * 100.0 / 0xFFFF));
}

void setProgramVolume(quint8 percent) {
    // Values over 100 are cut to 100, which keeps the result within 16 bits. 50 gives 32767.5,
    // rounded to 32768, and programVolume turns that back into 50. Both channels get the same
    // level, so a balance between them is not kept.
    const auto level = static_cast<quint16>(std::lround(std::min<int>(percent, 100) * 0xFFFF / 100.0));
    rkTools.SetWaveVolumeWAV(level, level);
}

} // namespace

// The idle worker gets a function and not a value, so each time it asks it sees the tick that
// ApplicationEventsMessage last noted.
TFormLogin::TFormLogin() : Idle(loginLinks().idle, [this] { return m_lastInputTick; }) {
    formsRegistry().publish(kForm, this);
    buildComponents();
    windowTools.setLoginWindow(this);
    // The installer finds no window of ours on screen, even where the end leaves some to the loops.
    rkTools.SetProgramEnd([] {
        for (QWidget* window : QApplication::topLevelWidgets())
            window->hide();
        EndProgram(QStringLiteral("installazione aggiornamento"));
    });

    // The old colour must be read before the next line replaces it, or nothing would be left to
    // put back.
    OldColor = platform::display().highlightColor();
    platform::display().setHighlightColor(colorFromBgr(kHighlightGreen));

    TApplication::setExceptionHandler([this](const QString& message) { AppException(message); });
    // The start counts as an input. Set before the pulse starts, it makes the first idle wait run
    // from here.
    m_lastInputTick = platform::clock().tickCount();
    m_idlePulse.setTimerType(Qt::PreciseTimer);
    connect(&m_idlePulse, &QTimer::timeout, this, &TFormLogin::AppIdle);
    m_idlePulse.start(Idle.TimeWaitAppIdle + kIdlePulseMarginMs);
    // On the application object the filter sees the events of all objects of the main thread, not
    // only those of this window and its children.
    qApp->installEventFilter(this);

    connect(TimerActivate, &QTimer::timeout, this, &TFormLogin::TimerActivateTimer);
    connect(TimerPowerOff, &QTimer::timeout, this, &TFormLogin::TimerPowerOffTimer);
    connect(IdUDPServer, &PowerOffListener::datagramReceived, this, &TFormLogin::IdUDPServerUDPRead);
    connect(BtOk, &QPushButton::clicked, this, &TFormLogin::BtOkClick);
    // Return in either field works as the button does. textEdited comes only from the user's
    // edits, so the setText in applyLetterCase does not call it again.
    for (QLineEdit* edit : {EdUser, EdKey}) {
        connect(edit, &QLineEdit::returnPressed, this, &TFormLogin::BtOkClick);
        connect(edit, &QLineEdit::textEdited, this, [this, edit] { applyLetterCase(edit); });
    }
    m_readAheadDue.setSingleShot(true);
    m_readAheadDue.setInterval(kReadAheadAfterMs);
    connect(&m_readAheadDue, &QTimer::timeout, this, [] { archiveReadAhead().readNow(); });
    // textChanged also reports texts set by the program, such as the upper-case form or an emptied
    // field. Each change restarts the single-shot timer, so a quick run of characters leads to one
    // read, after the last of them.
    connect(EdUser, &QLineEdit::textChanged, this, [this](const QString& text) {
        archiveReadAhead().codeTyped(text);
        m_readAheadDue.start();
    });
    connect(KeyBoard, &TouchKeyboard::keyClicked, this, &TFormLogin::KeyBoardKeyClick);
    connect(KeyBoard, &TouchKeyboard::keyDown, this, &TFormLogin::KeyBoardKeyDown);
    connect(SpLogin, &SmoothPanel::doubleClicked, this, &TFormLogin::SpLoginDblClick);
    connect(SpLoginRiflesso, &PanelReflection::doubleClicked, this, &TFormLogin::SpLoginDblClick);
    connect(PpOpzioni, &QAction::triggered, this, &TFormLogin::PpOpzioniClick);
    connect(PpMinimizza, &QAction::triggered, this, &TFormLogin::PpMinimizzaClick);
    connect(PpUscita, &QAction::triggered, this, &TFormLogin::PpUscitaClick);
    bindLoginShell();
    // Lets the program's end run FormDestroy while the window still exists. The destructor takes
    // the hook away, because the lambda holds this.
    programEndSteps().finish = [this] { FormDestroy(); };
}

// The hook goes first, so that a later program end cannot call into a destroyed window.
// FormDestroy then does its work unless the program's end has already done it, and the handlers
// and registrations that point to this window are withdrawn after it.
TFormLogin::~TFormLogin() {
    programEndSteps().finish = nullptr;
    FormDestroy();
    TApplication::setExceptionHandler({});
    rkTools.SetProgramEnd({});
    windowTools.setLoginWindow(nullptr);
    formsRegistry().withdraw(kForm, this);
}

// --- Start ---------------------------------------------------------------------------------------

void TFormLogin::showEvent(QShowEvent* event) {
    // Qt sends a show event each time the window is shown again, for instance after a hide;
    // m_showStarted lets only the first one arrange the start.
    QWidget::showEvent(event);
    if (!m_showStarted) {
        m_showStarted = true;
        // The window is not on the screen yet: it takes its final bounds now, so that its first
        // picture is the finished one. Whether the screen is forced to 4:3 is peeked from the
        // settings file, which the start reads later.
        const bool forced = TOpzioni::storedWord(QStringLiteral("PForzaAspectRatio4terzi")) == kFourThirds;
        const platform::DisplayMode screen = platform::display().currentMode();
        placeForScreen(screen.width, screen.height, ChooseScreenLayout(screen.width, screen.height, forced).width);
        // The first picture is the whole login: the panel's captions (the start writes them again
        // in the language it reads) and the touch keyboard, which the code field's focus would
        // bring a moment later (the home and stick editions put both away in their start).
        showPanelTexts();
        KeyBoard->show();
        // The first picture is the whole screen: it goes to the display once, not again for the
        // display's second notice of the same mapping.
        if (QWindow* window = windowHandle())
            new MappingExposeOnce(window);
        // The rest of the start runs from the event loop, so that it may end the program, and
        // after the first picture: the window is not exposed yet, and the other windows, the
        // files and the audio check would keep it blank until they are done.
        m_startAfterFirstPicture.setSingleShot(true);
        connect(&m_startAfterFirstPicture, &QTimer::timeout, this, &TFormLogin::FormShow);
        m_startAfterFirstPicture.start(kStartWithoutPictureMs);
    }
}

void TFormLogin::FormShow() {
    // When the first picture brings the start before the timer has run out, a timer left running
    // would start everything a second time.
    m_startAfterFirstPicture.stop();
    WriteLog(QStringLiteral(">START:"), 2, QStringLiteral("TFormLogin.FormShow() > Begin start application..."));
    // The link may be unset, and then the start simply goes on. When it returns false the start
    // stops here with m_started still unset, so later activations do not open the login.
    if (loginLinks().createOtherWindows && !loginLinks().createOtherWindows())
        return;
    try {
        // The zero stands if the reading leaves the counter alone, and this start then counts as
        // 1; a stored 7 becomes 8. If the reading throws, the writing is skipped too, so half-read
        // options do not replace the stored ones.
        Opzioni.NumberStartApp = 0;
        Opzioni.RW_Opzioni(ofmRead, QStringLiteral("TFormLogin.FormShow"));
        Opzioni.NumberStartApp += 1;
        Opzioni.RW_Opzioni(ofmWrite, QStringLiteral("TFormLogin.FormShow"));
        // The clients of a school compare their build with the one the server's folder names.
        platform::publishStationBuild(installPaths().PathPrg);
    } catch (const std::exception&) {
        // The start goes on with whatever the options hold.
    }

    showPanelTexts();
    m_hintsEnabled = displayOption("PHintsEnabled") == QLatin1String("Abilitate");

    QString codice, cognome, nome, patente;
    // When nothing can be read, the session keeps the code and names it had. A code that is not a
    // number becomes 0, as toInt gives it.
    if (Opzioni.LeggiParam(codice, cognome, nome, patente, studentSession().InfoCustomAllievo.LinguaTxtDom)) {
        studentSession().CodiceAllievo = codice.toInt();
        studentSession().InfoCustomAllievo.Nome_Allievo = nome;
        studentSession().InfoCustomAllievo.Cogn_Allievo = cognome;
    }

    // Comes before the sweep, the server's preparation and the layout: with an invalid mode the
    // program is already ending and none of them may run.
    if (!checkOperateMode())
        return;
    sweepLeftovers();
    // Only the server edition needs these steps; the secret is prepared before the server link
    // runs.
    if (OperateMode == omVtScServer) {
        prepareServerSecret();
        if (loginLinks().prepareServer)
            loginLinks().prepareServer();
    }
    loadRoadSigns();
    displayState().vtScreenMode = GetSizeInterfaccia();
    // After the layout, so that a missing sound card is reported over the finished window.
    if (InitAndCheckAudioDevices())
        VolumeWin = programVolume();

    KeyPress = 0;
    WriteLog({}, 5,
             QStringLiteral("TFormLogin.FormShow() > End start application... - OperateMode: ") +
                 enumName(OperateMode));
    // From here on event() answers activations. Those that came earlier, for instance from the
    // activateWindow in GetSizeInterfaccia, were ignored, because the options and the mode were
    // not settled yet.
    m_started = true;
    // Runs once control is back in the event loop, after the activation below. With this as the
    // receiver, Qt drops the call if the window is destroyed first.
    QTimer::singleShot(0, this, &TFormLogin::prepareForLogin);
    // A window that is already active gets no new WindowActivate, so FormActivate is called by
    // hand. In the other branch the activation arrives through event().
    if (isActiveWindow()) {
        FormActivate();
    } else {
        // A notice shown during the start took the focus; without a window manager (a kiosk
        // station) nobody gives it back, and the home and stick editions log in on activation.
        raise();
        activateWindow();
    }
}

void TFormLogin::prepareForLogin() {
    prepareArtwork();
    WaitCursor::prepare();
    prepareStatusLine();
    if (loginLinks().prepareMenu)
        loginLinks().prepareMenu();
}

// The texts follow studentSession().IdLingua at the moment of the call; a later change of language
// shows only after another call.
void TFormLogin::showPanelTexts() {
    SpLogin->setCaption(tableText(Txt::LoginUtente, studentSession().IdLingua));
    Label_Cod->setText(tableText(Txt::CodiceUtente, studentSession().IdLingua));
    Label_key->setText(tableText(Txt::Chiave, studentSession().IdLingua));
}

void TFormLogin::sweepLeftovers() {
    // The leading colons are needed: inside the class the plain name would find this member
    // function and not the free one that does the sweep.
    const SweepReport report = ::sweepLeftovers(
        {installPaths().PathPrg, installPaths().PathStu, installPaths().PathAll, installPaths().PathBak},
        installPaths().PathStu, installPaths().PathAll);
    for (const QString& line : report.removed)
        WriteLog({}, 5, QStringLiteral("TFormLogin.FormShow() > ") + line);
    // Removed leftovers are only logged, while a restore is also shown to the user with its own
    // notice text.
    if (!report.restore.isEmpty()) {
        WriteLog({}, 2, QStringLiteral("TFormLogin.FormShow() > ") + report.restore);
        messages().vTShowMessage(this, report.restoreNotice);
    }
}

// True lets the start go on; False means that terminate has been called and the caller must return
// at once. The home modes also set HomeMode, which FormActivate looks at.
bool TFormLogin::checkOperateMode() {
    switch (OperateMode) {
    case omStandAlone:
    case omVtScServer:
    case omVtScClient:
    case omCustomScool:
        return true;
    case omVtHome:
    case omCustomHome:
        HomeMode = true;
        return true;
    case omCustomKey:
        SpLoginRiflesso->hide();
        return true;
    case omUdefined:
    case omNoMessage:
        break;
    }
    // A set hook takes the place of the command line. mid(1) drops the program's own path, so
    // value(0) below is the first parameter; value() gives an empty string where a parameter is
    // missing.
    const QStringList params =
        Opzioni.hooks.arguments ? Opzioni.hooks.arguments() : QCoreApplication::arguments().mid(1);
    const QString details = QStringLiteral(" - OperateMode: ") + enumName(OperateMode) +
                            QStringLiteral(" - Parametri: ") + platform::executablePath() + QLatin1Char(' ') +
                            params.value(0) + QLatin1Char(' ') + params.value(1) + QLatin1Char(' ') + params.value(2) +
                            QStringLiteral(" - Exe drive: ") + exeDrive() + QStringLiteral(" - Exe folder: ") +
                            exeFolderName();
    const QString what = QStringLiteral("TFormLogin.FormShow() - OperateMode out of range.");
    WriteLog({}, 2, what + details + QStringLiteral(" > Application.Terminate"));
    // omNoMessage ends the program with a log line only, every other invalid mode also with a
    // message. The log keeps the details on one line, the message breaks them at each " - ".
    if (OperateMode != omNoMessage) {
        QString technical = details;
        technical.replace(QStringLiteral(" - "), QStringLiteral("<br>"));
        messages().vTShowMessage(
            this, {QStringLiteral("Applicazione non configurata correttamente, non è consentito procedere oltre."),
                   what + technical});
    }
    terminate(QStringLiteral("modalità operativa non valida"));
    return false;
}

bool TFormLogin::InitAndCheckAudioDevices() {
    // FormDestroy reads this flag to decide whether to put the volume back, so it is True only
    // after a successful test. A failed one is shown and logged, and the start goes on without
    // sound.
    BassAvviato = false;
    QString reason;
    if (!rkTools.TestAudio())
        reason = QStringLiteral(" - Dispositivi audio non rilevati");
    else
        BassAvviato = true;
    if (!reason.isEmpty()) {
        messages().vTShowMessage(this,
                                 {QStringLiteral("Errore audio") + reason, QStringLiteral("TFormSimVr.FormCreate()")});
        WriteLog({}, 3, QStringLiteral("TFormLogin.InitAndCheckAudioDevices > Dispositivi audio error") + reason);
        return false;
    }
    WriteLog({}, 5, QStringLiteral("TFormLogin.InitAndCheckAudioDevices > Dispositivi audio ok"));
    return true;
}

void TFormLogin::loadRoadSigns() {
    const QString file = platform::PathMap::resolveFile(installPaths().PathPrg, QStringLiteral("Signal.pim"));
    if (!QFileInfo(file).isFile()) {
        WriteLog({}, 2, QStringLiteral("TFormLogin.FormShow() - Errore: libreria segnali non trovato - File: ") + file);
        return;
    }
    QString error;
    // Mode, name and file go in this order, and the condition stops at the first failure, so the
    // log gets the error text of the step that failed.
    JfPkgSignal->SetInitMode(rimFILE);
    if (!JfPkgSignal->SetPkgName(QStringLiteral("Signal"), &error) || !JfPkgSignal->LoadFromFile(file, &error)) {
        // A damaged package leaves the program without figures, as a missing one does.
        WriteLog({}, 2,
                 QStringLiteral("TFormLogin.FormShow() - Errore: libreria segnali non leggibile - File: ") + file +
                     QStringLiteral(" - Eccezione: ") + error);
        return;
    }
    // A package that loads but holds no images is not reported as OK; the log then has no line
    // about it.
    if (JfPkgSignal->Images()->Count() > 0)
        WriteLog({}, 5, QStringLiteral("TFormLogin.FormShow() - Libreria segnali ") + file + QStringLiteral(" OK"));
}

TvtScreenMode TFormLogin::GetSizeInterfaccia() {
    try {
        // These modes log in by themselves on activation, so the panel and the keyboard that
        // showEvent brought up are put away.
        if (OperateMode == omCustomKey || OperateMode == omVtHome) {
            SpLogin->hide();
            KeyBoard->hide();
            SpLoginRiflesso->show();
        }
        auto& display = platform::display();
        const platform::DisplayMode screen = display.currentMode();
        const ScreenLayoutChoice layout = ChooseScreenLayout(screen.width, screen.height, forcedFourThirds());

        // The saved mode is put back by RipristinaWinMods only when the settings ask for it.
        bool ripristino = displayState().AutoResumeResolution;
        // Any word but "Disabilitato" allows the change of resolution, an empty one too, while the
        // notice needs exactly "Mostra messaggio".
        displayState().ModoGrCorrente = rkTools.GestisciDisplay(
            layout.width, kWindowHeight, displayOption("PAutoChangeResolution") != QLatin1String("Disabilitato"),
            displayOption("PNotificaChangeRes") == QLatin1String("Mostra messaggio"), ripristino, 0);
        // The mode is read again because the call above may have changed it; the window must be
        // centred on the screen as it is now. The layout width stays the one chosen before.
        const platform::DisplayMode now = display.currentMode();
        placeForScreen(now.width, now.height, layout.width);
        // Only a screen exactly as high as the window needs the task bar's room; on a higher one
        // the window is centred and the bar stays.
        if (now.height == kWindowHeight)
            display.setTaskBarVisible(false);
        raise();
        activateWindow();
        WriteLog({}, 5,
                 QStringLiteral("TFormLogin.GetSizeInterfaccia() > vtScreenMode = %1 - Ris. Vantorigo: %2x%3")
                     .arg(enumName(layout.mode))
                     .arg(width())
                     .arg(height()));
        return layout.mode;
    } catch (const std::exception& e) {
        const QString message = QString::fromLocal8Bit(e.what());
        WriteLog({}, 2,
                 QStringLiteral("TFormLogin.GetSizeInterfaccia() - Errore durante il setup dell'interfaccia - "
                                "Eccezione: ") +
                     message);
        messages().vTShowMessage(this, {QStringLiteral("È avvenuto un errore durante il setup dell'interfaccia."),
                                        QStringLiteral("TFormLogin.GetSizeInterfaccia() - ") + message});
        // After a failure the start goes on with the normal layout, so the caller needs no error
        // path.
        return smNormal;
    }
}

void TFormLogin::placeForScreen(int screenWidth, int screenHeight, int layoutWidth) {
    // On a screen 300 pixels higher than the window the top edge is at 150. On a lower one the
    // difference is negative and the top edge stays at 0, so the upper part remains visible.
    setGeometry(CentredLeft(screenWidth, layoutWidth), std::max(0, (screenHeight - kWindowHeight) / 2), layoutWidth,
                kWindowHeight);
    placeComponents();
}

// --- Activation ----------------------------------------------------------------------------------

bool TFormLogin::event(QEvent* event) {
    // Once the desktop is put back for the end, nothing may change it again.
    if (m_destroyed)
        return QWidget::event(event);
    // m_activeHandled pairs the two calls: a second WindowActivate without a deactivation between
    // does nothing. FormActivate sets it itself, so the direct call from FormShow counts as well.
    if (event->type() == QEvent::WindowActivate && m_started && !m_activeHandled)
        FormActivate();
    else if (event->type() == QEvent::WindowDeactivate && m_activeHandled)
        FormDeactivate();
    return QWidget::event(event);
}

void TFormLogin::FormActivate() {
    m_activeHandled = true;
    // With no student logged in the program speaks Italian again, Qt's own dialogs too.
    if (!studentSession().ArchivioAllievoAperto)
        useQtTexts(0);
    GammaCorrection(this);
    // Both options are read at each activation, so a change made in another window holds as soon
    // as the login is active again.
    m_upperCase = baseOption("PLoginUppercase") == QLatin1String("Abilitato");
    m_popupEnabled = OperateMode == omStandAlone ||
                     (OperateMode == omVtScServer && baseOption("PLoginSrvPopup") == QLatin1String("Abilitato"));
    // Each activation starts with empty fields; a text typed before the window lost the focus is
    // gone.
    EdUser->clear();
    EdKey->clear();
    // The home and stick modes have no login panel to bring to the front, so they get neither the
    // focus timer nor the power-off listener.
    if (OperateMode != omVtHome && OperateMode != omCustomKey) {
        startPowerOffListener();
        TimerActivate->start();
    }
    if (OperateMode == omVtHome && HomeMode && !studentSession().ArchivioAllievoAperto) {
        SpLoginRiflesso->hide();
        QString codice, cognome, nome;
        // HomeMode takes over the result: if the file cannot be read it becomes False, and the
        // next activation does not come through here again.
        HomeMode = Opzioni.LeggiDatAllHome(
            platform::PathMap::resolveFile(installPaths().PathPrg, QStringLiteral("Home.dat")), codice, cognome, nome);
        studentSession().CodiceAllievo = codice.toInt();
        studentSession().IdLingua = studentSession().InfoCustomAllievo.LinguaTxtDom;
        studentSession().ModoQuiz = studentSession().InfoCustomAllievo.ModalitaQuiz;
        WiewOperation(tableText(Txt::StatoAutenticazione, studentSession().IdLingua), 0, 1);
        WriteLog({}, 5,
                 QStringLiteral("TFormLogin.FormActivate() > Modalità HOME > CodiceAllievo: %1 - IdLingua: %2")
                     .arg(codice)
                     .arg(studentSession().IdLingua));
        // Both fields were cleared above, so the texts passed are empty; the student's code has
        // already been put into studentSession().
        vTLogin(EdUser->text(), EdKey->text());
    }
    // The login shell sets CustomKeyLogged through its view. From then on an activation with a
    // closed archive, as after a logout, does not log in by itself again.
    if (OperateMode == omCustomKey && !studentSession().ArchivioAllievoAperto && !CustomKeyLogged) {
        studentSession().IdLingua = studentSession().InfoCustomAllievo.LinguaTxtDom;
        studentSession().ModoQuiz = studentSession().InfoCustomAllievo.ModalitaQuiz;
        vTLogin(QString::number(studentSession().CodiceAllievo), QString());
    }
}

void TFormLogin::FormDeactivate() {
    m_activeHandled = false;
    // The listener works only while this window is active; FormActivate starts it again.
    IdUDPServer->setActive(false);
}

void TFormLogin::TimerActivateTimer() {
    // While the panel is hidden, as during a lesson, the timer must not pull this window to the
    // front or move the focus.
    if (isVisible() && SpLogin->isVisible() && OperateMode != omVtHome && OperateMode != omCustomKey) {
        windowTools.ForceForegroundWindow(this);
        EdUser->setFocus();
        KeyBoard->show();
        TrkToolsText::Delay(5);
        // A box opened over the login meanwhile (the logout's notice) stays in front of it: on a
        // kiosk without a window manager it would be left hidden behind the whole screen.
        if (QWidget* box = QApplication::activeModalWidget(); box && box != this) {
            box->raise();
            box->activateWindow();
        }
    }
    // Stops even when the condition above failed. FormActivate or the login shell starts it again
    // when the fields need the focus.
    TimerActivate->stop();
}

void TFormLogin::applyLetterCase(QLineEdit* edit) {
    if (!m_upperCase)
        return;
    const QString upper = edit->text().toUpper();
    // Without this test each character typed in upper case would set the text again for nothing.
    if (upper == edit->text())
        return;
    // setText moves the cursor to the end. After a "b" typed between "A" and "C" it stands at 2,
    // and it must return there, or the next character would land behind the "C".
    const int cursor = edit->cursorPosition();
    edit->setText(upper);
    edit->setCursorPosition(cursor);
}

// --- Ending --------------------------------------------------------------------------------------

void TFormLogin::closeEvent(QCloseEvent* event) {
    // The close is accepted without a question; the reason handed on tells which way the program
    // ended.
    event->accept();
    terminate(QStringLiteral("chiusura della finestra principale"));
}

void TFormLogin::terminate(const QString& why) {
    EndProgram(why);
}

void TFormLogin::FormDestroy() {
    // The program's ending runs it, and so does the window's destruction when the program ended
    // another way: once only.
    if (m_destroyed)
        return;
    // Set before the work below, so that a nested call returns at once and event() ignores the
    // activations that the restoring may cause.
    m_destroyed = true;
    qApp->removeEventFilter(this);
    m_idlePulse.stop();
    FormClose();
    // VolumeWin was read only after a successful audio test; without this condition a station
    // without sound would get a volume that was never measured. The flag is cleared further down
    // for that reason.
    if (BassAvviato)
        setProgramVolume(VolumeWin);
    RipristinaWinMods();
    BassAvviato = false;
    WriteLog(QStringLiteral(">STOP:"), 2, QStringLiteral("TFormLogin.FormDestroy > End application."));
}

void TFormLogin::AppException(const QString& message) {
    // With logging on, the failure goes only to the log and the user sees no box; with logging
    // off, the box is its only trace.
    if (ModoLogging != 0)
        WriteLog(QStringLiteral(">EXCEPT:"), 2, message);
    else
        messages().vTShowMessage(nullptr, {message});
}

// --- Idle work and power-off ---------------------------------------------------------------------

void TFormLogin::AppIdle() {
    Idle.AppIdle();
    // The wait is read again after each pulse, so a changed TimeWaitAppIdle holds from the next
    // one.
    m_idlePulse.setInterval(Idle.TimeWaitAppIdle + kIdlePulseMarginMs);
}

// --- Login panel and menu ------------------------------------------------------------------------

bool TFormLogin::vTLogin(const QString& UserText, const QString& KeyText) {
    return m_loginShell.vTLogin(UserText, KeyText);
}

void TFormLogin::bindLoginShell() {
    // m_loginShell works the window only through these callbacks. They capture this, which holds
    // because the shell is a member and does not outlive the window.
    LoginView& view = m_loginShell.view;
    view.status = [this](const QString& msg, int delayMs, int imageIndex) { WiewOperation(msg, delayMs, imageIndex); };
    view.setPanelVisible = [this](bool visible) {
        // Hiding also forgets the last key, so that it cannot count after a logout. Showing leaves
        // the keyboard alone: the focus in a field or TimerActivate brings it back.
        if (!visible) {
            KeyBoard->hide();
            KeyPress = 0;
        }
        SpLogin->setVisible(visible);
        SpLoginRiflesso->setVisible(visible);
        // Only where the panels come or go. Their going is painted with the status line shown next,
        // which paints at once: one picture to the screen where there were two.
        const QRegion where = QRegion(SpLogin->geometry()) + SpLoginRiflesso->geometry() + KeyBoard->geometry();
        if (visible)
            repaint(where);
        else
            update(where);
    };
    view.windowVisible = [this] { return isVisible(); };
    view.clearEdits = [this] {
        EdUser->clear();
        EdKey->clear();
    };
    view.startTimerActivate = [this] { TimerActivate->start(); };
    view.showBackForm = [](bool cover) { ShowBackForm(cover); };
    view.restoreTopmost = [this] { raise(); };
    view.terminate = [this] { terminate(QStringLiteral("accesso non riuscito")); };
    view.copyToClipboard = [](const QString& text) { QGuiApplication::clipboard()->setText(text); };
    view.customKeyLogged = [this] { CustomKeyLogged = true; };
    // A link set before this window was built is kept; ShowDebugForm only fills an empty one.
    if (!loginLinks().showDebugForm)
        loginLinks().showDebugForm = ShowDebugForm;
}

void TFormLogin::BtOkClick() {
    vTLogin(EdUser->text(), EdKey->text());
}

void TFormLogin::EdUserEnter() {
    KeyBoard->show();
}

void TFormLogin::Label_CodClick() {
    // The focus brings a FocusIn, which eventFilter turns into EdUserEnter, so a tap on the
    // caption opens the keyboard too.
    if (SpLogin->isVisible() && EdUser->isVisible() && !EdUser->hasFocus())
        EdUser->setFocus();
}

void TFormLogin::Label_keyClick() {
    if (EdKey->isVisible() && !EdKey->hasFocus())
        EdKey->setFocus();
}

void TFormLogin::KeyBoardKeyClick(int Index) {
    // Only notes the key; KeyBoardKeyDown uses the index and clears it, so the two signals work as
    // a pair.
    KeyPress = Index;
}

void TFormLogin::KeyBoardKeyDown() {
    // Needs debugging switched on, the noted key and both Ctrl and Alt. The index is cleared below
    // in any case, so one click counts for one key-down only.
    if (StatoDebug != 0 && KeyPress == kDebugKeyIndex && ctrlAndAltHeld() && loginLinks().showDebugForm)
        loginLinks().showDebugForm();
    KeyPress = 0;
}

void TFormLogin::SpLoginDblClick() {
    // At level 2 a double click alone closes the program, at level 1 only with Ctrl and Alt held,
    // at level 0 it does nothing.
    if (StatoDebug == 2 || (StatoDebug == 1 && ctrlAndAltHeld()))
        close();
}

void TFormLogin::JfLabel1DblClick() {
    if (StatoDebug == 0 || !ctrlAndAltHeld())
        return;
    // Lets a teacher see how the program treats a failure nobody caught.
    QDateTime date;
    // No calendar has a day or month 99, so the parsing fails and the throw is reached; nothing in
    // this method catches it.
    if (!TryStrToDate(QStringLiteral("99/99/9999"), date, FormatSettingsIta))
        throw std::runtime_error("'99/99/9999' non è una data valida");
}

void TFormLogin::PpOpzioniClick() {
    WriteLog({}, 5, QStringLiteral("TFormLogin.PpOpzioniClick() > Opzioni insegnante da popup login"));
    // Opens the teacher's options by the ordinary login: BtOkClick reads the pair from the fields.
    // setText does not raise textEdited, so applyLetterCase leaves both words as they are. The
    // fields are emptied afterwards whatever the login's result.
    EdUser->setText(QLatin1String(MasterUser));
    EdKey->setText(QLatin1String(MasterKey));
    BtOkClick();
    EdUser->clear();
    EdKey->clear();
}

void TFormLogin::PpMinimizzaClick() {
    WriteLog({}, 5, QStringLiteral("TFormLogin.PpMinimizzaClick() > Minimize applicazione da popup login"));
    showMinimized();
}

void TFormLogin::PpUscitaClick() {
    WriteLog({}, 5, QStringLiteral("TFormLogin.PpUscitaClick() > Uscita dall'applicazione da popup login"));
    // The notice only informs: once the message is closed the program ends all the same. Without
    // the link, or with an empty text, it closes straight away.
    const QString waiting = loginLinks().waitingWorkNotice ? loginLinks().waitingWorkNotice() : QString();
    if (!waiting.isEmpty()) {
        WriteLog({}, 2, QStringLiteral("TFormLogin.PpUscitaClick() > ") + waiting);
        messages().vTShowMessage(this, {waiting, QStringLiteral("TFormLogin.PpUscitaClick()")});
    }
    close();
}

void TFormLogin::contextMenuEvent(QContextMenuEvent* event) {
    // m_popupEnabled is settled in FormActivate, so before the first activation it still has its
    // initial value.
    if (m_popupEnabled)
        PopupLogin->exec(event->globalPos());
}

// --- Every event of the program ------------------------------------------------------------------

bool TFormLogin::eventFilter(QObject* watched, QEvent* event) {
    // Comes first, so that an event held back there does not reach the label and focus handling
    // below either.
    if (ApplicationEventsMessage(watched, event))
        return true;
    switch (event->type()) {
    case QEvent::FocusIn:
        if (watched == EdUser || watched == EdKey)
            EdUserEnter();
        break;
    case QEvent::MouseButtonRelease:
        // A QLabel has no clicked signal, so the release of the button over the caption serves as
        // its click.
        if (watched == Label_Cod)
            Label_CodClick();
        else if (watched == Label_key)
            Label_keyClick();
        break;
    case QEvent::MouseButtonDblClick:
        if (watched == JfLabel1)
            JfLabel1DblClick();
        break;
    default:
        break;
    }
    // The events handled above are only watched: False lets them go on to their widget.
    return false;
}

// True means that the event is swallowed and its receiver never sees it. The input tick is noted
// even for events that a widget is later denied, because the window gets them first.
bool TFormLogin::ApplicationEventsMessage(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::ToolTip)
        return !m_hintsEnabled;
    if (!isUserInput(type))
        return false;
    const LoginLinks& links = loginLinks();

    // The window receives each input once, before any widget: the place to note it.
    if (watched->isWindowType()) {
        // isWindowType() is True for the QWindow beneath a top-level widget, not for the widget
        // itself. This tick is what the idle worker reads.
        m_lastInputTick = platform::clock().tickCount();
        // The cast is valid only because the type is tested first; the order of the conditions
        // must stay.
        if (type == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
            links.clickUnlockCommento)
            links.clickUnlockCommento();
        return false;
    }
    if (isMouseInput(type)) {
        // In the stick mode the quiz menu's buttons get no mouse event at all, moves included, so
        // they neither light up nor react to a click.
        if (OperateMode == omCustomKey && links.isQuizMenuButton && links.isQuizMenuButton(watched))
            return true;
        // The window still gets its context menu: that is asked for apart from the press.
        return type == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton;
    }
    // Space would press a focused button in Qt, so in the quiz windows both its press and its
    // release are held back. Other keys pass, and so does Space when the link is unset.
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease)
        return static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space && links.isQuizFormWindow &&
               links.isQuizFormWindow(watched);
    // Wheel and touch events get here; they count as input above but are not held back.
    return false;
}

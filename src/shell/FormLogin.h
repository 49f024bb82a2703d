#pragma once

#include "core/Vocabulary.h"
#include "shell/FormsRegistry.h"
#include "shell/IdleWork.h"
#include "shell/LoginArtwork.h"
#include "shell/LoginShell.h"
#include "shell/PowerOffOrder.h"
#include "shell/PowerOffSecret.h"
#include "shell/StatusPace.h"

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

class ProgressSpinner;
class PanelReflection;
class PowerOffListener;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class SmoothPanel;
class TJfPkgImages;
class TJfPkgVars;
class TouchKeyboard;

// The main window: the first window created and the last destroyed, the one whose closing ends
// the program. Its first show does the real start (settings, command line, operating mode, audio,
// road signs, screen layout); while it lives it changes the desktop (highlight colour, gamma,
// resolution, task bar) and puts it back on minimise and at the end; it runs the idle work of the
// school stations, hears the server's power-off order while it is the active window, and carries
// the status line every part of the program writes to.
class TFormLogin : public QWidget {
    Q_OBJECT
public:
    static constexpr ProgramForm kForm = ProgramForm::Login;

    TFormLogin();
    ~TFormLogin() override;

    int SysColor = 13; // the system colour changed at start: the highlight
    QColor OldColor;   // the highlight found at start
    bool HomeMode = false;
    int KeyPress = 0; // index of the last key touched on the keyboard
    quint8 VolumeWin = 0;
    int TimeDialogResult = 0; // of the power-off question: 0 open, 2 timed out or closed, 3 "Rimanda"
    bool CustomKeyLogged = false;

    // The login panel, its reflection and the keyboard.
    SmoothPanel* SpLogin = nullptr;
    QLabel* Label_Cod = nullptr;
    QLineEdit* EdUser = nullptr;
    QLabel* Label_key = nullptr;
    QLineEdit* EdKey = nullptr;
    QPushButton* BtOk = nullptr;
    PanelReflection* SpLoginRiflesso = nullptr;
    TouchKeyboard* KeyBoard = nullptr;
    // The status line.
    QLabel* LabelOperation = nullptr;
    ProgressSpinner* CircularProgress = nullptr;
    QLabel* IconOperation = nullptr;
    // ErrorCircle, ErrorLock, ErrorDeny, CheckOk, IcnContentKey_1..3, drawn when first asked
    // for; null outside the list.
    QPixmap operationImage(int index);
    QWidget* PanelVar = nullptr;
    QLabel* JfLabel1 = nullptr;
    QLabel* VtVersion = nullptr;
    QMenu* PopupLogin = nullptr;
    QAction* PpOpzioni = nullptr;
    QAction* PpMinimizza = nullptr;
    QAction* PpUscita = nullptr;
    QTimer* TimerActivate = nullptr;
    QTimer* TimerPowerOff = nullptr;
    PowerOffListener* IdUDPServer = nullptr;
    TJfPkgImages* JfPkgSignal = nullptr; // road signs
    TJfPkgImages* JfPkgLibro = nullptr;  // the textbook of the quiz mode
    TJfPkgVars* JfPkgVars_VR = nullptr;  // the earlier product's configuration
    IdleWork Idle;                       // with TimeWaitAppIdle and LastIdleTick

    // The power-off sequence: order -> question -> end of the program -> power off.
    struct PowerOffTimings {
        int orderDelayMs = 1000;
        int questionMs = 4000;
        int exitDelayMs = 200;
    };
    PowerOffTimings powerOffTimings;

    // The status line: Msg centred; TDelay >= 0 spins the indicator, < 0 shows picture ImgIdx;
    // with |TDelay| > 0 the line clears itself after that many milliseconds.
    void WiewOperation(const QString& Msg, int TDelay, int ImgIdx);
    // Applies the gamma option: Sender is the login window on activation, none from the options.
    void GammaCorrection(QObject* Sender);
    // Puts the desktop back as it was found; True when every step succeeded.
    bool RipristinaWinMods();
    // One login attempt with the two texts; False while nobody may log in.
    bool vTLogin(const QString& UserText, const QString& KeyText);

    // Handlers, named after the event and the component.
    void FormShow();
    void FormActivate();
    void FormDeactivate();
    void FormClose();
    // The end of the program: gamma, volume and desktop back as they were, ">STOP:" logged. Once.
    void FormDestroy();
    void TimerActivateTimer();
    void TimerPowerOffTimer();
    void IdUDPServerUDPRead(const QByteArray& datagram, const QString& sender);
    void AppIdle();
    void AppException(const QString& message);
    void ApplicationEventsMinimize();
    void ApplicationEventsRestore();
    void BtOkClick();
    void EdUserEnter();
    void Label_CodClick();
    void Label_keyClick();
    void KeyBoardKeyClick(int Index);
    void KeyBoardKeyDown();
    void SpLoginDblClick();
    void JfLabel1DblClick();
    void PpOpzioniClick();
    void PpMinimizzaClick();
    void PpUscitaClick();

    bool isStarted() const { return m_started; }
    // The program's name and logo drawn at the top, in the window's coordinates.
    QRect brandArea() const;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // Where the artwork stands, and its picture kept aside for that place.
    QRect artworkPlace() const;
    // The window's background colour, opaque: the artwork is drawn over it.
    QColor artworkGround() const;
    void prepareArtwork();
    // While the login waits for a student: what the first login would otherwise make after Return.
    void prepareForLogin();
    void prepareStatusLine();

private:
    TvtScreenMode GetSizeInterfaccia();
    // The window's bounds and its controls' places for the screen's layout.
    void placeForScreen(int screenWidth, int screenHeight, int layoutWidth);
    bool InitAndCheckAudioDevices();
    bool checkOperateMode();
    // The login panel's captions in the current language.
    void showPanelTexts();
    void loadRoadSigns();
    void prepareServerSecret();
    void sweepLeftovers();
    void startPowerOffListener();
    void logRefusal(int level, const QString& reason, const QString& sender);
    void buildComponents();
    void placeComponents();
    void applyLetterCase(QLineEdit* edit);
    bool ApplicationEventsMessage(QObject* watched, QEvent* event);
    void terminate(const QString& why);
    void bindLoginShell();

    LoginShell m_loginShell;
    StatusPace m_statusPace;
    QList<QPixmap> OperationImages;
    bool m_started = false;
    bool m_destroyed = false;
    bool m_showStarted = false;
    // The start runs once the window's first picture is on the screen (or, should no picture
    // come, after kStartWithoutPictureMs).
    QTimer m_startAfterFirstPicture;
    bool m_activeHandled = false;
    bool m_upperCase = true;
    bool m_hintsEnabled = true;
    bool m_popupEnabled = false;
    bool m_gammaAsked = false;
    bool m_gammaKept = false;
    bool m_gammaApplied = false;
    qint64 m_lastInputTick = 0;
    QTimer m_idlePulse;
    // Reads the archive of the student the code field names once the typing pauses.
    QTimer m_readAheadDue;
    // The artwork and the logo beside the title, drawn once on the first paint: the window shows
    // before they are ready.
    LoginPictureInAdvance m_logoInAdvance;
    QPixmap m_logo;
    QPoint m_logoPlace;
    // The artwork, drawn on another thread while the window is built (a screenful: about 4 MB).
    LoginPictureInAdvance m_artworkInAdvance;
    QPixmap m_artwork;
    QRect m_artworkPlace;
    poweroff::OrderGuard m_orderGuard{poweroff::acceptedOrdersFile()};
    poweroff::RefusalThrottle m_refusals;
    QByteArray m_powerOffSecret;
    bool m_secretMissingLogged = false;
};

#pragma once

#include "engine/ClipPlayback.h"
#include "shell/RegisteredForm.h"
#include "video/FormPlayPause.h"
#include "video/model/VideoEngine.h"
#include "video/model/VideoLayout.h"

#include <QFont>
#include <QPointer>
#include <QTimer>

class QAction;
class QMenu;
class DragBar;
class QAbstractButton;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;
class SmoothPanel;
class VideoClipPlayer;
class VideoDisplay;

// The video window. Shown modally from the main menu it is the video-lesson window: the lessons
// listed on the left, the chosen one played on the right with transport buttons, a seek bar and
// the volume of the program's sound. For the quiz form it plays a question's clip in the floating
// video window (FormVfloat). It owns the one playback engine of every clip.
class TFormVideo : public RegisteredForm<TFormVideo>, public TQuizVideo {
    Q_OBJECT
public:
    static constexpr ProgramForm kForm = ProgramForm::Video;

    static constexpr int kPnLeftWidth = 350;
    static constexpr int kFlashMs = 200;
    // After the window's show, time for its first frame before the player of the lessons is made.
    static constexpr int kPrepareDelayMs = 300;

    TFormVideo();
    ~TFormVideo() override;

    VideoClipPlayer* Player = nullptr;

    // Left panel: the lessons and the chosen one.
    QWidget* PnLeft = nullptr;
    SmoothPanel* SpMenuVid = nullptr;
    QListWidget* ListaVideo = nullptr;
    SmoothPanel* SpSeleInc = nullptr;
    QLabel* LbSelezionato = nullptr;
    QPushButton* BtVidSu = nullptr;
    QPushButton* BtVidGiu = nullptr;
    // Right panel: the video, the help line with the controls, the functions.
    QWidget* PnRight = nullptr;
    SmoothPanel* SpWinVid = nullptr;
    // The display of the lessons in the window itself (vsVfix, vsFull), its frame and masks.
    VideoDisplay* Schermo = nullptr;
    QWidget* RoundMask = nullptr;
    QWidget* MaskL = nullptr;
    QWidget* MaskR = nullptr;
    QWidget* MaskT = nullptr;
    QWidget* MaskB = nullptr;
    SmoothPanel* SpTxtHelp = nullptr;
    QLabel* LbHelp = nullptr;
    DragBar* TimeLineImage = nullptr;
    QToolButton* JfB_START = nullptr;
    QToolButton* JfB_REW = nullptr;
    QToolButton* JfB_STOP = nullptr;
    QToolButton* JfB_FF = nullptr;
    QToolButton* JfB_PLAY = nullptr;
    QToolButton* Bt_NoAUDIO = nullptr;
    QToolButton* Bt_VolMeno = nullptr;
    QToolButton* Bt_VolPiu = nullptr;
    DragBar* VolumeImage = nullptr;
    SmoothPanel* SpFncHelp = nullptr;
    QLabel* LbDurata = nullptr;
    QPushButton* Bt_AutoSeq = nullptr;
    QPushButton* BtMenu = nullptr;
    // Takes the keyboard away from the buttons.
    QLineEdit* HideFocus = nullptr;
    QTimer PlayTimer;
    QTimer TimerNav;

    TVideoSize SizeVideoW = vsVovrW;
    TVideoSize SizeVideoF = vsVovrF;
    bool InPausa = false;
    bool NoAudio = false;
    int VolumeTmp = 0;
    int SecondiTrascorsi = 0;
    // The list's Tag: the entry being played.
    int Tag = 0;

    VideoEngine& engine() { return m_engine; }
    const VideoLayoutHosts& hosts() const { return m_hosts; }

    // The alternative entry: the window only when there is a sound device, else a notice.
    void VideoStart();

    // Lays the clip's display out for `VidSz` and remembers it as the engine's VideoSIZE.
    void SetSize(TVideoSize VidSz);
    // Full size and back, for a lesson on show.
    void ClickSuSchermo();
    void FormClick();
    // The menu of the full-size display; shown only on the display the layout gave it to.
    QMenu* FscrPopup = nullptr;
    QAction* Start1 = nullptr;
    QAction* Stop1 = nullptr;
    QAction* PLAY1 = nullptr;
    QAction* Finestra1 = nullptr;
    // True when it opened the menu at that place: the display carries it in the present layout.
    bool MostraMenuSchermo(const QWidget* display, const QPoint& globalPos);

    // Shows an entry when one of its lesson files exists.
    void DisplayVideoItem();
    // The chosen lesson's caption and the play button.
    void ListaVideoValidate();
    // Opens the selected lesson (double click, Enter).
    void ListaVideoDblClick();
    void ApriVideo(int Numero, TVideoSize VSize);
    // Play/pause of the clip on show (opening the selected lesson when none is), acknowledged by
    // the pop-up.
    void JfB_PLAYClick();
    void STARTClick();
    void JfB_STOPClick();
    void JfB_REWClick();
    void JfB_FFClick();
    void UpdateTimeLine();
    void UpdateVolume();
    void ResetVolume();
    void NoAudioClick();
    void RegVolume(const QString& Direz);
    // A drag on the volume bar at x.
    void VolumeDrag(int x);
    // A click or drag on the seek bar at x.
    void TimeLineSeek(int x);
    void PlayTimerTimer();

    // What the play and mute buttons show, for those who cannot see them.
    bool playShowsPause() const;
    bool audioMuted() const;
    // The volume of the program's sound, left channel (0 when unreadable).
    static int currentVolume();

    bool startClip(std::unique_ptr<platform::MaskedClipReader> clip, const TClipPlan& plan, const QRect& area,
                   QString& error) override;
    bool clipShowing() const override;
    void replayClip() override;
    // Chiudi: stops the clip, hides the floating window and lets the clip file go.
    void closeClip() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void creaComponenti();
    void creaPannelloSinistro();
    void creaPannelloDestro();
    void creaComandi();
    void creaMenuSchermo();
    void Stop1Click();
    void FormShow();
    void PreparaFinestra();
    void CaricaTestiPannelli();
    void PremiPulsante(QAbstractButton* button);
    void abilitaComandi(bool enabled);
    void mostraPlay(bool playing);
    void avviaLezione();
    void fineLezione();
    void azzeraLezione();
    void passo(int direction);
    void impostaVolume(int volume);
    void mostraAiuto(const QString& hint);
    // The help line holds the longer texts of some languages whole, in a smaller font.
    void scriviAiuto(const QString& testo);
    bool tastoGestito(QKeyEvent* event, bool release);
    bool lezioneAperta() const { return m_engine.StatoVideo != VideoEngine::svChiuso; }

    // The display that receives the pictures in the current layout (VideoDisplay).
    QPointer<VideoDisplay> m_display;
    // The display whose right button opens FscrPopup (full-size layouts only).
    QPointer<VideoDisplay> m_displayConMenu;
    VideoLayoutHosts m_hosts;
    QFont m_fontAiuto;
    VideoEngine m_engine;
};

#pragma once

#include "core/Vocabulary.h"
#include "engine/AnswerKeys.h"
#include "engine/ErrorReview.h"
#include "engine/Exercise.h"
#include "engine/QuestionAudio.h"
#include "engine/QuizSession.h"
#include "engine/RandomDraw.h"
#include "engine/RandomSource.h"
#include "engine/Scoring.h"
#include "engine/SheetComposer.h"
#include "shell/RegisteredForm.h"

#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QString>

#include <functional>

class BlockCheckPanel;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QTextBrowser;
class QTimer;
class SmoothPanel;
class TFormSchedaEsame;
// The quiz form: practice sequences, corrections and the road to the exam windows. It owns the
// question bank and the logged-in student's files (Session()), hands over to the main menu and
// back, and starts the sequence the student chose. The practice loop itself is the TExercise it
// owns; the form shows what the exercise asks for and turns clicks and keys into answers.
class TFormSimVr : public RegisteredForm<TFormSimVr>, private ExerciseListener {
    Q_OBJECT
public:
    static constexpr ProgramForm kForm = ProgramForm::SimVr;

    TFormSimVr();
    ~TFormSimVr() override;

    QuizSession& Session() { return m_session; }
    TExercise& Exercise() { return m_exercise; }

    // Lays the form out, makes its window, fetches the memory of its picture and draws its panels
    // once while it is still hidden, so that the first question after the menu is painted from
    // what is ready.
    void prepareFirstPicture();

    // Windows that live above the engine (video lessons, crossroads, options) register here.
    struct Hooks {
        std::function<void()> mostraVideo;
        std::function<void()> mostraIncroci;
        std::function<void()> mostraOpzioni;
        // --- media windows (video, crossroads, textbook, results): filled by the results layer ---
        // The results window, modal, opened with its entry context.
        std::function<void(int entryContext)> mostraRisultati;
        // The video window that plays the question's clips (TQuizVideo, engine/ClipPlayback.h),
        // null until it is made: `preparaVideo` makes it for the first clip.
        class TQuizVideo* video = nullptr;
        std::function<void()> preparaVideo;
        // The crossroads window's table (TCrossroadsTable, engine/ClipPlayback.h); unset while
        // it is not open.
        std::function<bool(const QString& incrocio, int& inizio, int& fine)> tabellaIncroci;
        // The textbook viewer, modal, from the page a question refers to.
        std::function<void(int pagina)> mostraLibro;
        // --- end media windows ---
    };
    Hooks hooks;

    int loopkeyTnt = 0;

    // Top strip and its three menus; a menu button's "item" property is its selected index.
    QWidget* PanelTop = nullptr;
    QWidget* SpMenu = nullptr;
    QPushButton* MenuOrdinamento = nullptr;
    QPushButton* MenuGenerale = nullptr;
    QPushButton* MenuProgram = nullptr;
    // Left column: figure, question, information strip.
    QWidget* PnLeft = nullptr;
    SmoothPanel* SpImgQuiz = nullptr;
    QLabel* FiDomFigura = nullptr;
    SmoothPanel* SpTxtQuiz = nullptr;
    QTextBrowser* MemoDom = nullptr;
    QWidget* PnBtnRisposta = nullptr;
    QPushButton* TbRispostaV = nullptr;
    QPushButton* TbRispostaF = nullptr;
    QLabel* LbDubbV = nullptr;
    QLabel* LbDubbF = nullptr;
    // The crossed-out marks of a correction, over the answer buttons: the wrong choice is crossed.
    QWidget* SpNoVF = nullptr;
    QLabel* NoVero = nullptr;
    QLabel* NoFalso = nullptr;
    QLabel* LbSwitchLng = nullptr;
    SmoothPanel* SpAddQuiz = nullptr;
    QLabel* LbInfoQuiz = nullptr;
    QPushButton* BtAudio = nullptr;
    // Right column: help photo, help text, functions, correction.
    QWidget* PnRight = nullptr;
    SmoothPanel* SpImgHelp = nullptr;
    QLabel* FiComFigura = nullptr;
    SmoothPanel* SpTxtHelp = nullptr;
    QTextBrowser* MemoHelp = nullptr;
    QProgressBar* SPrBarDifficolta = nullptr;
    QLabel* SLbBarDifficolta = nullptr;
    QPushButton* BtOkCommento = nullptr;
    SmoothPanel* SpAddHelp = nullptr;
    QPushButton* BtStatistiche = nullptr;
    QPushButton* BtMenu = nullptr;
    QPushButton* BtVideo = nullptr;
    QPushButton* BtLibro = nullptr;
    QLabel* JfL_DATAORA = nullptr;
    SmoothPanel* SpDomEsame = nullptr;
    QPushButton* BtNuovaSchedaEsame = nullptr;
    QPushButton* BtErrorSimPre = nullptr;
    QPushButton* BtErrorSimPost = nullptr;
    QPushButton* BtCorrMenu = nullptr;
    QPushButton* BtCorrErrLib = nullptr;
    BlockCheckPanel* SpPopupFineSk = nullptr;
    QTimer* TimerDataOra = nullptr;
    QTimer* TmFade = nullptr;
    QTimer* KeyDelay = nullptr;
    QTimer* TmAutoRsp = nullptr;

    void GotoMenuGenerale();
    void CaricaDomanda(int codice, TTipoSequenza kind);
    void ClearInterfaccia();
    void PulisciInterfaccia();
    void ImpostaPannelloRisposte(bool Visibile, bool Abilitato, bool ConDubbi);
    void AdattaLayoutSchermo(TvtScreenMode Modo);
    void ImpostaTestiLingua();
    // "Log OUT" of the school modes: saves and closes the student's files and the windows that
    // use them, and gives the login panel back. `context` names the step in progress.
    void LogOutAllievo(QString& context);
    // Writes the logged-in student's archive and history to disk: every answer given so far is
    // kept. The program's ending calls it, whichever way it ends.
    void SalvaArchiviAllievo();

    void BtMenuClick();
    void MenuGeneraleItemChange(int oldIndex, int newIndex);
    void MenuOrdinamentoItemClick(int index);
    void MenuProgramItemClick(int index);

    // Question display (FormSimVrDisplay.cpp).
    void DisplayFigura(const QString& NomeFigura);
    void DisplayFoto(const QString& NomeFoto);
    void VisualizzaTestoDomanda(const QString& Text);
    void ScriviInfoDomanda(const QString& Kind, const QString& Title, const QString& Text, const QString& Block);
    void MDomandaDblClick();
    // A help or comment text in the help panel, sized as FormattaCommento says or smaller to fit.
    void mostraCommento(const QString& text);

    // Answers, keys, corrections and the block check (FormSimVrExercise.cpp).
    void RispostaAllaDomandaCorrente(bool InputRisposta, bool Dubbia);
    void TbRispostaVClick() { RispostaAllaDomandaCorrente(true, false); }
    void TbRispostaFClick() { RispostaAllaDomandaCorrente(false, false); }
    void LbDubbVClick() { dubbiaClick(true); }
    void LbDubbFClick() { dubbiaClick(false); }
    void BtOkCommentoClick() { m_exercise.ProssimaDomanda(); }
    // A press anywhere on the form (the program-wide input rule calls this) leaves a correction,
    // unless it falls on a control with a click of its own.
    void ClickUnlockCommento();
    void BtAudioClick();
    void MDomandaClick();
    void SpTxtHelpClick();
    void SpAddQuizClick();
    void VerificaFineScheda(const TBlockCheck& check);
    void KeyDelayTimer();

    // The error review of a scored sheet (FormSimVrReview.cpp).
    void BtErrorSimPostClick();
    void BtErrorSimPreClick();
    void BtNuovaSchedaEsameClick();
    // The exam sheet hands its scored sheet over: the review panel opens on the first error.
    void ApriCorrezioneEsame();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void buildComponents();
    // --- media buttons (FormSimVrMedia.cpp) ---
    void collegaPulsantiMedia();
    void BtVideoClick();
    void BtLibroClick();
    void BtStatisticheClick();
    // Closes a clip on show and gives the photo panel its caption back; before an answer is
    // recorded, before the next question and before another window opens.
    void ChiudiVideoAiuto();
    // The topic chooser of a sequence by topic; empty when it fails.
    TTopicSet SceltaArgomenti();
    void closeHelpVideo() override { ChiudiVideoAiuto(); }
    // The photo panel's caption while a clip shows its title there.
    QString TmpSpImgHlpCaption;
    bool m_titoloClip = false;
    // Closes the clip when the form hides; removed first on destruction, since the hide that
    // destruction itself causes must not reach a form that is already half gone.
    QObject* m_chiudiClipAllaChiusura = nullptr;
    // --- end media buttons ---
    void avviaEsame();
    // Lends the exam services and hooks to every exam window not yet linked.
    void collegaFinestreEsame();
    void buildMenus();
    void FormShow();
    void FormActivate();
    // The backdrop, made anew only when the photo's size changes.
    void prepareBackdrop();
    void TmFadeTimer();
    void TimerDataOraTimer();
    bool FormCloseQuery();
    void setMenuItem(QPushButton* menu, int index);
    void placeMenus();
    void setMenuLook(QPushButton* menu, bool running);
    QString captionSequenza(TTipoSequenza kind) const;

    // ExerciseListener: what the practice loop asks the window to show.
    bool quizFormVisible() const override;
    bool reviewPanelVisible() const override;
    bool reviewButtonsVisible() const override;
    void hideBlockPanel() override;
    void verificaFineScheda(const TBlockCheck& check) override { VerificaFineScheda(check); }
    void impostaPannelloRisposte(bool visible, bool enabled) override;
    void pulisciInterfaccia() override { PulisciInterfaccia(); }
    void scriviInfoDomanda(const QString& kind, const QString& title, const QString& text,
                           const QString& block) override {
        ScriviInfoDomanda(kind, title, text, block);
    }
    void showQuestion(const TQuestionShown& shown) override;
    void showCorrection(const TCorrection& correction) override;
    void playQuestionAudio() override { BtAudioClick(); }
    void playReviewComment() override;
    void playCommentAudio() override;
    void stopAudio() override;

    void collegaClic();
    void clic(QObject* watched);
    void dubbiaClick(bool vero);
    // The crossroads window holds a clip of this figure.
    bool crossroadsClipOf(const QString& figura) const;
    void mostraRispostaData();
    void impostaPulsantiRevisione(const TReviewButtons& buttons);
    TReviewButtons pulsantiRevisione() const;
    bool nuovaSchedaPossibile();
    void naviga(int step);
    TKeyState statoTasti() const;
    void eseguiTasti(const QList<TKeyAction>& actions);
    void TmAutoRspTimer();
    void attendiCommentoRevisione();

    QuizSession m_session;
    // The exam services every exam window shares: one sheet, its scoring and one chance source.
    SeededRandomSource m_random;
    RandomDraw m_draw{m_random};
    ExamScoring m_scoring{m_session};
    SheetComposer m_composer{m_session, m_draw, m_scoring};
    TExercise m_exercise{m_session, m_draw, *this};
    TQuestionAudio m_audio{m_session};
    TAnswerKeys m_keys;
    QString m_testoDomanda;          // the question text on screen, as stored in the master
    int m_questionPixels = 23;       // the question's font size in this screen layout
    QImage m_backdrop;               // what a photo fades in from and out to
    QPixmap m_backdropPicture;       // the same, as the photo's label shows it
    bool m_pictureReady = false;     // made ready for its next showing while hidden
    int m_fotoTag = 0;               // number of the photo on screen, 0 when none
    QList<QObject*> m_clickable;     // controls whose click answers, speaks or goes on
    int m_tastoUscitaCorrezione = 0; // the key whose press left a correction, until it comes up
    QTimer* m_attesaCommento = nullptr;
    int m_controlliCommento = 0;
    QList<QPointer<QWidget>> m_esamiCollegati;
    bool m_activating = false;
};

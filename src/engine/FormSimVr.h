#pragma once

#include "engine/QuizSession.h"
#include "engine/RandomDraw.h"
#include "engine/RandomSource.h"
#include "engine/Scoring.h"
#include "engine/SheetComposer.h"
#include "shell/GlobalForm.h"
#include "shell/Vocabulary.h"

#include <QPointer>
#include <QString>

#include <functional>

class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QTextBrowser;
class QTimer;
class SmoothPanel;
class TFormSchedaEsame;
class TFormSimVr;
extern TFormSimVr* FormSimVr;

// The quiz form: practice sequences, corrections and the road to the exam windows. It owns the
// question bank and the logged-in student's files (Session()), hands over to the main menu and
// back, and starts the sequence the student chose.
class TFormSimVr : public TGlobalForm<TFormSimVr> {
    Q_OBJECT
public:
    TFormSimVr();

    QuizSession& Session() { return m_session; }

    // Windows that live above the engine (video lessons, crossroads, options) register here.
    struct Hooks {
        std::function<void()> mostraVideo;
        std::function<void()> mostraIncroci;
        std::function<void()> mostraOpzioni;
        // --- media windows (video, crossroads, textbook, results): filled by the results layer ---
        // The results window, modal, opened with its entry context.
        std::function<void(int entryContext)> mostraRisultati;
        // --- end media windows ---
    };
    Hooks hooks;

    int ProgressivoDomanda = 0;
    int ProgressivoScheda = 0;
    int ErroriPerScheda = 0;
    int ErroriInTotale = 0;
    QDateTime TempoPerScheda;
    bool BloccoCommento = false;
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
    QTimer* TimerDataOra = nullptr;
    QTimer* TmFade = nullptr;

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

    void BtMenuClick();
    void MenuGeneraleItemChange(int oldIndex, int newIndex);
    void MenuOrdinamentoItemClick(int index);
    void MenuProgramItemClick(int index);

    // A click anywhere releases a comment that is being read; none is read yet.
    void ClickUnlockCommento() {}

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void buildComponents();
    // --- media buttons (FormSimVrMedia.cpp) ---
    void collegaPulsantiMedia();
    // --- end media buttons ---
    void avviaEsame();
    void collegaSchedaEsame();
    void buildMenus();
    void FormShow();
    void FormActivate();
    void TmFadeTimer();
    void TimerDataOraTimer();
    bool FormCloseQuery();
    void setMenuItem(QPushButton* menu, int index);
    void setMenuLook(QPushButton* menu, bool running);
    void mostraPrimaDomanda();
    QString captionSequenza(TTipoSequenza kind) const;

    QuizSession m_session;
    // The exam services every exam window shares: one sheet, its scoring and one chance source.
    SeededRandomSource m_random;
    RandomDraw m_draw{m_random};
    ExamScoring m_scoring{m_session};
    SheetComposer m_composer{m_session, m_draw, m_scoring};
    QPointer<TFormSchedaEsame> m_schedaCollegata;
    bool m_activating = false;
};

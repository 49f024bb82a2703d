#pragma once

#include "engine/ExamWindowLink.h"
#include "engine/SchedaEsameModel.h"
#include "simulators/NavigatorWidget.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class ExamAutoFill;
class FourRowSummary;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

// Where the question text stands in one screen mode, and how far its frame reaches around it.
struct TTestoDomanda {
    int left = 0;
    int top = 0;
    int width = 0;
    int fontSize = 0;
    int corniceLato = 0;  // the frame beyond the text on the left and on the right
    int corniceSopra = 0; // and above and below
};

// What sets one single-statement exam window apart from the others of its family.
struct TVarianteEsame {
    QString nomeOggetto; // "FNewSim": the name the dispatcher finds the window by
    QString classe;      // "TFNewSim": the class name of its show and close lines and of its figure's failures
    QString parolaLog;   // "AB": the last word of its show and close lines
    TConfigScheda scheda;
    // The navigator's group tabs for a sheet of N questions.
    std::function<QList<TNavigatorTab>(int numDomande)> schede;
    // The navigator's picture for a sheet of N questions (a SimulatorPicture name); empty: none.
    std::function<QString(int numDomande)> sfondoNavigatore;
    // The blanks between "da" and "a" on the second label of tab `gruppo` (0-based); empty: 3, 4, then 5.
    std::function<int(int gruppo)> spaziDaA;
    // The question text in a screen mode; empty: the A/B window's.
    std::function<TTestoDomanda(TvtScreenMode mode)> testoDomanda;
    QString didascaliaTempo = QStringLiteral("00:00"); // the time label before the first sheet
    // A click on "Riepilogo scheda" checks the sheet for questions drawn twice (Ctrl+Alt: composed anew).
    bool controlloDoppie = false;
};

// The exam window of one statement per question, timed, with a navigator over groups of ten and a
// four-row summary: a thin window over SchedaEsameModel. The sheet's values, log words and tab
// layout come from its variant (TFNewSim for A/B; the other licence classes follow).
//
// The summary's extended list is not built: the options store never offers the "Esteso" style,
// so the four-row list is the only one a student can meet.
class SingleStatementExamWindow : public QWidget, public TFinestraEsameCollegabile {
    Q_OBJECT
public:
    explicit SingleStatementExamWindow(TVarianteEsame variante);
    ~SingleStatementExamWindow() override;

    // The quiz form's exam services; the window shows no sheet before they are linked.
    void collega(const TServiziEsame& servizi, THooksSchedaEsame hooks) override;
    void fermaRispostaAutomatica() override;
    SchedaEsameModel* modello() { return m_model.get(); }
    const TVarianteEsame& variante() const { return m_variante; }

    int StoreSchedaEsame(TReadWrite Mode, int TotErroriSk);
    // Debug: the sheet answers itself, mostly right, and ends; sheets follow one another up to the cap.
    bool rispostaAutomaticaAttiva() const;
    bool ScrollTipo4 = true; // the four-row summary: the only style the options offer
    int ScrollTop = 0;       // first row minus one of the four-row summary

    // Parts a test or a screenshot drives.
    QLabel* MemoDom = nullptr;
    QLabel* MemoLingua = nullptr;
    QFrame* ShaDomanda = nullptr;
    QLabel* JPGfigura = nullptr;
    QLabel* Lb_NumDomSim = nullptr;
    QLabel* JfLabel_nd = nullptr;
    QPushButton* BtVero = nullptr;
    QPushButton* BtFalso = nullptr;
    QLabel* JfLabel_v = nullptr;
    QLabel* JfLabel_f = nullptr;
    QPushButton* BtIndietro = nullptr;
    QPushButton* BtAvanti = nullptr;
    QLabel* Label_dp1 = nullptr;
    QLabel* Label_dp2 = nullptr;
    QLabel* Label_ds1 = nullptr;
    QLabel* Label_ds2 = nullptr;
    QPushButton* Bt_FineSk = nullptr;
    QLabel* Label_rp = nullptr;
    QFrame* Shape1 = nullptr;
    QPushButton* BtAudio = nullptr;
    QLabel* JfLabel_Au = nullptr;
    QLabel* LbTimeSim = nullptr;
    QLabel* LbTmpDisp = nullptr;
    QLineEdit* EdNomeAll = nullptr;
    QLabel* Label_cn = nullptr;
    QLabel* LbAutoReplyNum = nullptr;
    NavigatorWidget* SpNavigator = nullptr;
    QWidget* SpRiepilogo = nullptr;
    FourRowSummary* ScrollScheda_4 = nullptr;
    QPushButton* BtUp = nullptr;
    QPushButton* BtDown = nullptr;
    QWidget* SpBtRiepilogo = nullptr;
    QPushButton* BtModifica = nullptr; // "RITORNA alle DOMANDE"
    QPushButton* BtConferma = nullptr; // "CHIUDI ESAME"
    QTimer* TimerSim = nullptr;
    QTimer* TmFade = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    // Building and layout (SingleStatementExamWindowView.cpp).
    void creaComponenti();
    void creaRiepilogo();
    void ImpostaLayout(TvtScreenMode mode);
    void ImpostaTesti();

    // The run of a sheet.
    void StartNuovaSchedaSim();
    void NavigaDomSim(int Index);
    void DisplayFigSim(const QString& Figura);
    void BtVeroFalsoClick(bool automatica = false);
    void premi(QPushButton* button);
    void TimerSimTimer();
    void TmFadeTimer();
    void FineSchedaSim(bool Scaduto);

    // The summary.
    void Bt_FineSkClick();
    void BtModificaClick();
    void BtConfermaClick();
    void BtUpClick();
    void BtDownClick();
    void CaricaRiepilogo4(int primaRiga);
    void HotSpotFigClick(int riga);
    void Label_rpClick(Qt::KeyboardModifiers modifiers);
    bool riepilogoAperto() const;

    // Audio and debug aids (SingleStatementExamWindowKeys.cpp).
    void BtAudioClick();
    void MemoDomClick();
    void fermaAudio();
    void suona(TLinguaggioId lingua);
    void passoAutomatico();

    TVarianteEsame m_variante;
    std::unique_ptr<SchedaEsameModel> m_model;
    THooksSchedaEsame m_hooks;
    std::unique_ptr<ExamAutoFill> m_autoFill;
    int m_passoFade = 8;
    bool m_inComposizione = false;
    QPixmap m_sfondo;
};

#pragma once

#include "engine/ExamWindowLink.h"
#include "engine/SchedaEsameModel.h"
#include "shell/GlobalForm.h"

#include <QPixmap>

#include <memory>

class CigSummary;
class ExamAutoFill;
class FourRowSummary;
class NavigatorWidget;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QTimer;

class TFormCigSim;
extern TFormCigSim* FormCigSim;

// The AM and moped (CIG) exam window: thirty true/false statements in 25 minutes; in the moped kind
// ten questions of three statements that share a stem and a road sign, in the AM kind thirty
// statements of their own. A navigator over three groups of ten, a summary per kind, the result
// dialog of every exam window: a thin window over SchedaEsameModel.
class TFormCigSim : public TGlobalForm<TFormCigSim>, public TFinestraEsameCollegabile {
    Q_OBJECT
public:
    TFormCigSim();
    ~TFormCigSim() override;

    // The quiz form's exam services; the window shows no sheet before they are linked.
    void collega(const TServiziEsame& servizi, THooksSchedaEsame hooks) override;
    void fermaRispostaAutomatica() override;
    SchedaEsameModel* modello() { return m_model.get(); }

    int ScrollTop = 0; // first row minus one of the AM summary, 0..25

    // Parts a test or a screenshot drives.
    QTextEdit* MemoDom = nullptr;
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
    QLabel* LbTimeCig = nullptr;
    QLabel* LbTmpDisp = nullptr;
    QLineEdit* EdNomeAll = nullptr;
    QLabel* Label_cn = nullptr;
    QLabel* LbAutoReplyNum = nullptr;
    NavigatorWidget* SpNavigator = nullptr;
    QWidget* SpRiepilogo_CG = nullptr;
    CigSummary* ScrollScheda_CG = nullptr;
    QPushButton* BtUp_CG = nullptr;
    QPushButton* BtDown_CG = nullptr;
    QWidget* SpRiepilogo_AM = nullptr;
    FourRowSummary* ScrollScheda_AM = nullptr;
    QPushButton* BtUp_AM = nullptr;
    QPushButton* BtDown_AM = nullptr;
    QWidget* SpBtRiepilogo = nullptr;
    QPushButton* BtModifica = nullptr; // "RITORNA alle DOMANDE"
    QPushButton* BtConferma = nullptr; // "CHIUDI ESAME"
    QTimer* TimerCig = nullptr;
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
    // Building and layout (FormCigSimView.cpp).
    void creaComponenti();
    void creaRiepiloghi();
    void ImpostaLayout(TvtScreenMode mode);
    void ImpostaTesti();

    // The run of a sheet.
    void StartNuovaSchedaSim();
    void NavigaDomSim(int Index);
    void MostraTestoDomanda(const TDomandaMostrata& shown);
    void DisplayFigSim(const QString& Figura);
    void BtVeroFalsoClick(bool automatica = false);
    void premi(QPushButton* button);
    void TimerCigTimer();
    void TmFadeTimer();
    void FineSchedaSim(bool Scaduto);

    // The summaries (FormCigSimSummary.cpp).
    QWidget* riepilogo() const; // the panel of the kind
    bool riepilogoAperto() const;
    void Bt_FineSkClick();
    void BtModificaClick();
    void BtConfermaClick();
    void BtUpClick();
    void BtDownClick();
    void CaricaRiepilogoCig();
    void CaricaRiepilogo5(int primaRiga);
    void vaiAPosizione(int posizione);

    // Audio and debug aids (FormCigSimKeys.cpp).
    void BtAudioClick();
    void MemoDomClick();
    void fermaAudio();
    void passoAutomatico();

    // A sheet is on: composed whole, neither ended nor timed out.
    bool inCorso() const;

    std::unique_ptr<TServiziEsame> m_servizi;
    std::unique_ptr<SchedaEsameModel> m_model;
    std::unique_ptr<ExamAutoFill> m_autoFill;
    THooksSchedaEsame m_hooks;
    bool m_composta = false; // the last sheet drawn is whole
    int m_passoFade = 8;
    QPixmap m_sfondo;
};

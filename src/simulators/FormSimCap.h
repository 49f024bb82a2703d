#pragma once

#include "engine/ExamWindowLink.h"
#include "engine/SchedaCapModel.h"
#include "shell/GlobalForm.h"

#include <QPixmap>

#include <array>
#include <memory>
#include <optional>

class ExamAutoFill;
class NavigatorWidget;
class PagedSummary;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

class TFormSimCap;
extern TFormSimCap* FormSimCap;

// The CAP-B exam window: twenty questions of one stem and three statements, of which the student
// chooses the true one; thirty minutes, a navigator over two groups of ten and a summary of four
// pages. A thin window over SchedaCapModel. Its texts are always Italian.
class TFormSimCap : public TGlobalForm<TFormSimCap>, public TFinestraEsameCollegabile {
    Q_OBJECT
public:
    TFormSimCap();
    ~TFormSimCap() override;

    // The quiz form's exam services; the window shows no sheet before they are linked.
    void collega(const TServiziEsame& servizi, THooksSchedaEsame hooks) override;
    void fermaRispostaAutomatica() override;
    SchedaCapModel* modello() { return m_model.get(); }

    // Debug: the auto-fill is on (the key A with developer diagnostics): the sheet answers itself
    // with the true statements and ends; sheets follow one another up to the mode's 25.
    bool rispostaAutomaticaAttiva() const;

    int SchedeEsameCapSvolte = 0; // the sheet counter of the last sheet stored
    int SkdfFromShowCap = 0;      // sheets ended by the auto-fill

    // Parts a test or a screenshot drives.
    QLabel* MemoDomanda = nullptr;
    QFrame* ShaDomanda = nullptr;
    QWidget* PnBackCap = nullptr;
    std::array<QLabel*, 3> MemoAffermazione{};
    std::array<QPushButton*, 3> BtVero{}; // BtVero1..BtVero3
    std::array<QLabel*, 3> JfLabel_v{};
    QLabel* Lb_NumDomSim = nullptr;
    QLabel* jl_NumDomSim = nullptr;
    QFrame* Sh_NumDomSim = nullptr;
    NavigatorWidget* SpNavigator = nullptr;
    QPushButton* BtIndietro = nullptr;
    QPushButton* BtAvanti = nullptr;
    QLabel* Label_dp1 = nullptr;
    QLabel* Label_dp2 = nullptr;
    QLabel* Label_ds1 = nullptr;
    QLabel* Label_ds2 = nullptr;
    QPushButton* Bt_FineSk = nullptr;
    QLabel* Label_rp = nullptr;
    QFrame* ShRiepilogo = nullptr;
    QLabel* LbTimeCap = nullptr;
    QLabel* LbTmpDisp = nullptr;
    QLineEdit* EdNomeAll = nullptr;
    QLabel* Label_cn = nullptr;
    QLabel* LbAutoReplyNum = nullptr;
    QWidget* SpRiepilogo_KB = nullptr;
    PagedSummary* ScrollScheda_KB = nullptr;
    QPushButton* BtUp_KB = nullptr;
    QPushButton* BtDown_KB = nullptr;
    QWidget* SpBtRiepilogo = nullptr;
    QPushButton* BtModifica = nullptr; // "RITORNA alle DOMANDE"
    QPushButton* BtConferma = nullptr; // "CHIUDI ESAME"
    QTimer* TimerCap = nullptr;
    QTimer* TimerAff = nullptr;
    QTimer* TmFade = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // Building and layout (FormSimCapView.cpp).
    void creaComponenti();
    void creaRiepilogo();
    void ImpostaLayout(TvtScreenMode mode);
    void ImpostaTesti();
    void ImpostaNavigatore();

    // The run of a sheet.
    void StartNuovaSchedaSimCap();
    void NavigaDomSim(int Index);
    void mostraScelte();
    void BtVeroFalsoClick(int k, bool automatica = false);
    void TimerCapTimer();
    void TimerAffTimer();
    void TmFadeTimer();
    void FineSchedaSim(bool Scaduto);

    // The summary.
    void Bt_FineSkClick();
    void BtModificaClick();
    void BtConfermaClick();
    void BtUp_KBClick();
    void BtDown_KBClick();
    void CaricaRiepilogo_CAPB();
    void CompRiepClick(const QString& nome);
    bool riepilogoAperto() const;

    // Debug aids (FormSimCapKeys.cpp).
    bool diagnostica() const;
    void sceltaDebug(bool giusta);
    void passoAutomatico();

    std::unique_ptr<SchedaCapModel> m_model;
    THooksSchedaEsame m_hooks;
    std::unique_ptr<ExamAutoFill> m_autoFill;
    int m_terzineAutomatiche = 0; // questions answered by the auto-fill in this sheet
    int m_passoFade = 8;
    int m_pagina = 0;                 // the summary page shown, 0..3
    std::optional<int> m_linguaPrima; // the student's text language while shown, given back at closing
    QPixmap m_sfondo;
    std::array<QPixmap, 3> m_scelta; // the choice pictures: marked "V", marked "F", no answer
};

#pragma once

#include "engine/SchedaCapModel.h"
#include "shell/RegisteredForm.h"
#include "simulators/OlderLayoutExamWindow.h"

#include <array>
#include <memory>
#include <optional>

class PagedSummary;

// The CAP-B exam window: twenty questions of one stem and three statements, of which the student
// chooses the true one; thirty minutes, a navigator over two groups of ten and a summary of four
// pages. A thin window over SchedaCapModel. Its texts are always Italian.
class TFormSimCap : public RegisteredForm<TFormSimCap, OlderLayoutExamWindow> {
    Q_OBJECT
public:
    static constexpr ProgramForm kForm = ProgramForm::SimCap;

    TFormSimCap();
    ~TFormSimCap() override;

    // The quiz form's exam services; the window shows no sheet before they are linked.
    void collega(const TServiziEsame& servizi, THooksSchedaEsame hooks) override;
    SchedaCapModel* modello() { return m_model.get(); }

    int SchedeEsameCapSvolte = 0; // the sheet counter of the last sheet stored
    int SkdfFromShowCap = 0;      // sheets ended by the auto-fill

    // Parts a test or a screenshot drives.
    QLabel* MemoDomanda = nullptr;
    QWidget* PnBackCap = nullptr;
    std::array<QLabel*, 3> MemoAffermazione{};
    std::array<QPushButton*, 3> BtVero{}; // BtVero1..BtVero3
    std::array<QLabel*, 3> JfLabel_v{};
    QLabel* jl_NumDomSim = nullptr;
    QFrame* Sh_NumDomSim = nullptr;
    QFrame* ShRiepilogo = nullptr;
    QLabel*& LbTimeCap = m_orologio;
    QWidget* SpRiepilogo_KB = nullptr;
    PagedSummary* ScrollScheda_KB = nullptr;
    QPushButton* BtUp_KB = nullptr;
    QPushButton* BtDown_KB = nullptr;
    QTimer*& TimerCap = m_timerScheda;
    QTimer* TimerAff = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // Building and layout (FormSimCapView.cpp).
    void creaComponenti();
    void creaRiepilogo();
    void ImpostaLayout(TvtScreenMode mode) override;
    void ImpostaTesti();
    void ImpostaNavigatore();

    // The run of a sheet.
    SchedaEsameModel* schedaEsame() override;
    int indiceDomanda() const override;
    void primaDiMostrare() override;
    void primaDelLayout() override;
    void allaChiusura() override;
    void primaDellaFine() override;
    void dopoLaFine(const TEsitoScheda& esito) override;
    bool drawSheet() override;
    void startSheet() override;
    void NavigaDomSim(int Index) override;
    void mostraScelte();
    void BtVeroFalsoClick(int k, bool automatica = false);
    void TimerAffTimer();

    // The summary.
    void Bt_FineSkClick() override;
    void BtModificaClick() override;
    void BtConfermaClick() override;
    void BtUp_KBClick();
    void BtDown_KBClick();
    void CaricaRiepilogo_CAPB();
    void CompRiepClick(const QString& nome);
    bool riepilogoAperto() const override;

    // Debug aids (FormSimCapKeys.cpp).
    bool diagnostica() const;
    void sceltaDebug(bool giusta);
    void passoAutomatico() override;

    std::unique_ptr<SchedaCapModel> m_model;
    int m_terzineAutomatiche = 0;     // questions answered by the auto-fill in this sheet
    int m_pagina = 0;                 // the summary page shown, 0..3
    std::optional<int> m_linguaPrima; // the student's text language while shown, given back at closing
    std::array<QPixmap, 3> m_scelta;  // the choice pictures: marked "V", marked "F", no answer
};

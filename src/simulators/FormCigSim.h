#pragma once

#include "shell/RegisteredForm.h"
#include "simulators/TrueFalseExamWindow.h"

#include <memory>

class CigSummary;
class FourRowSummary;
class QTextEdit;

// The AM and moped (CIG) exam window: thirty true/false statements in 25 minutes; in the moped kind
// ten questions of three statements that share a stem and a road sign, in the AM kind thirty
// statements of their own. A navigator over three groups of ten, a summary per kind, the result
// dialog of every exam window: a thin window over SchedaEsameModel.
class TFormCigSim : public RegisteredForm<TFormCigSim, TrueFalseExamWindow> {
    Q_OBJECT
public:
    static constexpr ProgramForm kForm = ProgramForm::CigSim;

    TFormCigSim();
    ~TFormCigSim() override;

    // The quiz form's exam services; the window shows no sheet before they are linked.
    void collega(const TServiziEsame& servizi, THooksSchedaEsame hooks) override;

    // Parts a test or a screenshot drives.
    QTextEdit* MemoDom = nullptr;
    QLabel*& LbTimeCig = m_orologio;
    QWidget* SpRiepilogo_CG = nullptr;
    CigSummary* ScrollScheda_CG = nullptr;
    QPushButton* BtUp_CG = nullptr;
    QPushButton* BtDown_CG = nullptr;
    QWidget* SpRiepilogo_AM = nullptr;
    FourRowSummary* ScrollScheda_AM = nullptr;
    QPushButton* BtUp_AM = nullptr;
    QPushButton* BtDown_AM = nullptr;
    QTimer*& TimerCig = m_timerScheda;

private:
    // Building and layout (FormCigSimView.cpp).
    void creaComponenti();
    void creaRiepiloghi();
    void ImpostaLayout(TvtScreenMode mode) override;
    void ImpostaTesti();

    // The run of a sheet.
    bool drawSheet() override;
    void startSheet() override;
    void mostraTesto(const TDomandaMostrata& shown) override;
    bool audioSuPiuPosizioni() const override;
    void consegnaAutomatica() override;

    // The summaries (FormCigSimSummary.cpp).
    QWidget* riepilogo() const; // the panel of the kind
    bool riepilogoAperto() const override;
    void Bt_FineSkClick() override;
    void BtModificaClick() override;
    void BtConfermaClick() override;
    void BtUpClick();
    void BtDownClick();
    void scorriRiepilogo(bool giu) override;
    void CaricaRiepilogoCig();
    void vaiAPosizione(int posizione);

    // Audio (FormCigSimKeys.cpp).
    void BtAudioClick() override;
    void MemoDomClick() override;

    // A sheet is on: composed whole, neither ended nor timed out.
    bool inCorso() const override;
    bool tastiAttivi() const override { return inCorso(); }

    std::unique_ptr<TServiziEsame> m_servizi;
};

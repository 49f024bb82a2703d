#pragma once

#include "engine/ExamWindowLink.h"
#include "engine/SchedaEsameModel.h"
#include "shell/RegisteredForm.h"

#include <QPointer>

#include <functional>
#include <memory>

class ExamAutoFill;
class QLabel;
class QPushButton;
class QScrollArea;
class QTimer;
class QVBoxLayout;
class QWidget;

// The exam sheet in the newer ministerial layout: a thin window over SchedaEsameModel.
class TFormSchedaEsame : public RegisteredForm<TFormSchedaEsame>, public TFinestraEsameCollegabile {
    Q_OBJECT
public:
    static constexpr ProgramForm kForm = ProgramForm::SchedaEsame;

    TFormSchedaEsame();
    ~TFormSchedaEsame() override;

    // The quiz form's exam services; the window shows no sheet before they are linked.
    void collega(const TServiziEsame& servizi, THooksSchedaEsame hooks) override;
    void fermaRispostaAutomatica() override;
    // The first sheet is drawn before the window comes on screen: a sheet refused leaves it hidden.
    void setVisible(bool visible) override;
    SchedaEsameModel* modello() { return m_model.get(); }

    int StoreSchedaEsame(TReadWrite Mode, int TotErroriSk);
    void SetDomBookFlag(int AIndice, bool AValue);

    // Parts a test or a screenshot drives.
    QLabel* LbTimeSim = nullptr;
    QLabel* LbTimeRpl = nullptr;
    QLabel* Lb_NumDomSim = nullptr;
    QLabel* LbQuiz = nullptr;
    QLabel* JPGfigura = nullptr;
    QPushButton* ImgIconaBm = nullptr;
    QPushButton* BtAudio = nullptr;
    QPushButton* BtVero = nullptr;
    QPushButton* BtFalso = nullptr;
    QPushButton* BtIndietro = nullptr;
    QPushButton* BtAvanti = nullptr;
    QPushButton* Bt_FineSk = nullptr;
    QWidget* PnSingleAsk = nullptr;
    QWidget* PnGroupAsk = nullptr;
    QWidget* SpRiepilogo = nullptr;
    QScrollArea* ScrollBoxQuiz = nullptr;
    QPushButton* BtModifica = nullptr; // "INDIETRO"
    QPushButton* BtConferma = nullptr; // "TERMINA ESAME"
    QPushButton* BtUp = nullptr;
    QPushButton* BtDown = nullptr;
    QTimer* TimerSim = nullptr;
    QTimer* TmFade = nullptr;

    // The figure box of the screen mode.
    int FigMaxWidth = 200;
    int FigMaxHeight = 200;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void creaPaginaDomanda();
    void creaRiepilogo();
    void ImpostaLayout();
    void SettaTestiScheda();
    // A new sheet ("Nuova", the debug auto-fill); a sheet refused closes the window. False then.
    bool AvviaSchedaEsame();
    // Draws a new sheet; false when there is none to take (the student has been told why).
    bool drawSheet();
    // Shows the sheet just drawn from its first question and starts its countdown.
    void startSheet();
    void VisualizzaDomandaEsame(int NumDomanda);
    void aggiornaNavigatore();
    void DisplayFigSim(const QString& Figura);
    void rispondi(const QString& svolta);
    void TimerSimTimer();
    void Bt_FineSkClick();
    void BtModificaClick();
    void BtConfermaClick();
    void scorri(bool giu);
    void CaricaRiepilogo();
    void MostraSegnalibro(int NumDomanda);
    void TerminaSchedaEsame(bool PerTempo);
    bool riepilogoAperto() const;
    void fermaAudio();
    void suonaDomanda(TLinguaggioId lingua);
    void TmFadeTimer();
    void passoAutomatico();

    std::unique_ptr<SchedaEsameModel> m_model;
    THooksSchedaEsame m_hooks;
    QLabel* m_lbName = nullptr;
    QLabel* m_lbAbilitazione = nullptr;
    QLabel* m_lbAutoReplyNum = nullptr;
    std::unique_ptr<ExamAutoFill> m_autoFill;
    double m_passoFade = 0;
    QWidget* m_paginaDomanda = nullptr;
    QWidget* m_righe = nullptr;
    QVBoxLayout* m_righeLayout = nullptr;
};

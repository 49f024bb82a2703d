#pragma once

#include "simulators/NavigatorWidget.h"
#include "simulators/TrueFalseExamWindow.h"

#include <QList>
#include <QString>

#include <functional>

class FourRowSummary;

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
class SingleStatementExamWindow : public TrueFalseExamWindow {
    Q_OBJECT
public:
    explicit SingleStatementExamWindow(TVarianteEsame variante);
    ~SingleStatementExamWindow() override;

    // The quiz form's exam services; the window shows no sheet before they are linked.
    void collega(const TServiziEsame& servizi, THooksSchedaEsame hooks) override;
    const TVarianteEsame& variante() const { return m_variante; }

    int StoreSchedaEsame(TReadWrite Mode, int TotErroriSk);
    bool ScrollTipo4 = true; // the four-row summary: the only style the options offer

    // Parts a test or a screenshot drives.
    QLabel* MemoDom = nullptr;
    QLabel*& LbTimeSim = m_orologio;
    QWidget* SpRiepilogo = nullptr;
    FourRowSummary* ScrollScheda_4 = nullptr;
    QPushButton* BtUp = nullptr;
    QPushButton* BtDown = nullptr;
    QTimer*& TimerSim = m_timerScheda;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Building and layout (SingleStatementExamWindowView.cpp).
    void creaComponenti();
    void creaRiepilogo();
    void ImpostaLayout(TvtScreenMode mode) override;
    void ImpostaTesti();

    // The run of a sheet.
    bool tastiAttivi() const override;
    bool inCorso() const override;
    bool drawSheet() override;
    void startSheet() override;
    void mostraTesto(const TDomandaMostrata& shown) override;

    // The summary.
    void Bt_FineSkClick() override;
    void BtModificaClick() override;
    void BtConfermaClick() override;
    void BtUpClick();
    void BtDownClick();
    void scorriRiepilogo(bool giu) override;
    void CaricaRiepilogo4(int primaRiga);
    void HotSpotFigClick(int riga);
    void Label_rpClick(Qt::KeyboardModifiers modifiers);
    bool riepilogoAperto() const override;

    // Audio and debug aids (SingleStatementExamWindowKeys.cpp).
    void BtAudioClick() override;
    void MemoDomClick() override;
    void suona(TLinguaggioId lingua);

    TVarianteEsame m_variante;
    bool m_inComposizione = false;
};

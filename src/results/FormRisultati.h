#pragma once

#include "results/model/ChartAxis.h"
#include "results/model/ChartModel.h"
#include "results/model/ChartPaging.h"
#include "results/model/ResultModes.h"
#include "results/model/ResultsPeriod.h"
#include "shell/RegisteredForm.h"

#include <QDateTime>

#include <array>
#include <memory>

class ClientDataSet;
class QComboBox;
class QFrame;
class QGridLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class TPanelStorico;
class TTimeLine;
struct TEsitoRicalcolo;

namespace platform {
class ChartView;
}

// The results window: the counts and the judgement of a student's work, the chart of the error
// ratios over sheets or over time, the errors per topic and the archived exam sheets. Created by
// its opener, shown modally and freed; the global is null otherwise.
class TFormRisultati : public RegisteredForm<TFormRisultati> {
    Q_OBJECT
public:
    static constexpr ProgramForm kForm = ProgramForm::Risultati;

    TFormRisultati();
    ~TFormRisultati() override;

    // Handed over by the opener before the window is shown; not owned.
    ClientDataSet* DataSetRisultati = nullptr; // the student archive
    ClientDataSet* StoricoRisultati = nullptr; // the exam-sheet history
    int EntryContext = trSchedeEsame;

    TResultModes GrResultMode = rmEsame;
    TResultModes GrEsameMode = rmEsame;
    int MaxNumSkedeGraph = 15;
    TParametriGrafico parametri;
    QDateTime SogliaTimeline;
    TGrafico grafico;       // the points of the last recount
    TFinestraAsse finestra; // sheet by sheet: the sheets on show
    TPagineGrafico pagine;  // over time and statistics: the page on show
    int NumRicalcoli = 0;   // recounts since the window was made

    void ResizeInterfaccia(TvtScreenMode ScreenMode);
    void ImpostaTesti();
    void ImpostaModoRisultati(TResultModes Mode);
    void CreaStatistiche();
    void ImpostaPeriodo(int Indice);
    void AggiornaEtichetteGrafico();

    // Paging and panning of the chart.
    void BtPanningClick(bool indietro);
    void BtNumSchedeClick(bool piu);
    void MouseWheelGrafico(int delta);
    void Chart_vTMouseDown(int x);
    void Chart_vTMouseMove(int x);
    void Chart_vTMouseUp();
    void Chart_vTDblClick();

    // The components, named as the window's layout names them.
    QLabel* SpStatistiche = nullptr; // title
    QPushButton* BtResultOk = nullptr;
    QPushButton* btModoSt = nullptr;
    QPushButton* BtStoricoEsame = nullptr;
    QLabel* SlGiudizio = nullptr;
    QComboBox* SCmbTipoDom = nullptr;
    QComboBox* SCmbRangeDt = nullptr;
    QLabel* LbGiudizio = nullptr;
    QLabel* LbSkInGraph = nullptr;
    QLabel* SlbNumSchede = nullptr;
    QPushButton* BtNumSchedeL = nullptr;
    QPushButton* BtNumSchedeR = nullptr;
    QFrame* SpResult = nullptr;
    QLabel* Lbresult = nullptr;
    QLabel* LbSintesi = nullptr; // the counts panel's caption
    QLabel* LbInfoBars = nullptr;
    QWidget* PanelBars = nullptr;
    QProgressBar* ProgressBarTotale = nullptr;
    QProgressBar* ProgressBarSvolte = nullptr;
    QFrame* ProgressBarErrate = nullptr;
    QWidget* PanelIdon = nullptr;
    QLabel* SlIdoneo = nullptr;
    QLabel* LbMedia = nullptr;
    QFrame* SpResGraphics = nullptr;
    QWidget* PnAxisLeft = nullptr;
    std::array<QLabel*, 5> LbGiu{}; // LbGiu1_ott .. LbGiu5_ins
    QLabel* LbGiu1_Zer = nullptr;
    QLabel* LbGiu1_Sei = nullptr;
    QLabel* LbNumError = nullptr;
    QWidget* AreaGrafico = nullptr; // holds the chart, or the notice that it is missing
    QLabel* LbGraficoAssente = nullptr;
    QWidget* HsLeft = nullptr;
    QWidget* HsRight = nullptr;
    QLabel* SpAvvisoSkdaResettare = nullptr;
    QPushButton* BtPanningL = nullptr;
    QPushButton* BtPanningR = nullptr;
    QLabel* SlPanning = nullptr;
    QLabel* LbPanning = nullptr;
    QLabel* LbSpGraphics = nullptr;
    QWidget* SpGraphNav = nullptr;
    QPushButton* sb_Start = nullptr;
    QPushButton* Sb_Pages = nullptr;
    QPushButton* Sb_End = nullptr;
    QPushButton* Sb_All = nullptr;
    TTimeLine* STimeLine = nullptr;
    QFrame* SpPercErrArg = nullptr;
    QLabel* LbPercErrArg = nullptr;
    QGridLayout* SLbArgomenti = nullptr; // a caption and a bar per topic
    TPanelStorico* PanelStorico = nullptr;
    QTimer* TimerHs = nullptr;
    platform::ChartView* Chart_vT = nullptr; // null without the charts module

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void creaComponenti();
    void creaGrafico();
    void collegaGrafico();
    void dissolvenza();
    void btModoStClick();
    void btModoStRightClick();
    bool tastoPremuto(int key);
    bool tastoRilasciato(int key);
    bool rotella(int delta, const QPoint& globalPos);
    bool suggerimento(QWidget* widget, const QPoint& globalPos);
    void applicaConteggi(const TEsitoRicalcolo& esito);
    void applicaEtichetteAsse();
    static void adattaGiudizio(QLabel* label);
    void disegnaGrafico();
    void mostraPagina();
    void impostaHotSpot(int altezzaSinistro, int altezzaDestro);

    std::unique_ptr<platform::ChartView> m_grafico;
    bool m_attivata = false;
    int m_tagHs = 0;
    int XMouseDrag = 0;
    bool PMouseDrag = false;
    TFinestraAsse m_finestraDrag;
    int m_tipoIndice = trSchedeEsame;
};

// Creates the results window on the student's archive and history, shows it modally with the
// entry context and frees it.
void MostraRisultati(ClientDataSet* archivio, ClientDataSet* storico, int entryContext);

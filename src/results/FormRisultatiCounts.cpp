// The recount of the results window: counts panel, judgement, topics and the chart's pages.
#include "core/DisplayState.h"
#include "core/StudentSession.h"
#include "results/FormRisultati.h"

#include "core/Globals.h"
#include "core/TextTable.h"
#include "platform/Clock.h"
#include "results/PanelStorico.h"
#include "results/model/JudgementBars.h"
#include "results/model/ResultSamples.h"
#include "results/model/ResultsJudgement.h"
#include "results/model/ResultsLayout.h"
#include "results/model/ResultsRecount.h"
#include "settings/Opzioni.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLayoutItem>
#include <QProgressBar>
#include <QPushButton>

namespace {

// One width serves both the judgement calculation, which gets it in TBarreGiudizio's settings, and
// the widgets below, so an error width computed in pixels fits the bar it is drawn on.
constexpr int LarghezzaBarreAssi = 360;

} // namespace

// Runs the recount in two steps: it gathers the request from the current mode and session, then
// passes the outcome to applicaConteggi only if the archive was counted. parametri and
// m_tipoIndice are members because applicaConteggi reads them again for the judgement and the
// notice.
void TFormRisultati::CreaStatistiche() {
    // Counts attempts, including those that return below without a count.
    ++NumRicalcoli;
    // A combo box with no current item gives -1, which qMax turns into 0. Outside rmStatistica the
    // combo box is ignored and the index is that of trSchedeEsame.
    m_tipoIndice = GrResultMode == rmStatistica ? qMax(0, SCmbTipoDom->currentIndex()) : int(trSchedeEsame);
    // Must precede the request, which takes NumDomXScheda from it.
    parametri = ImpostaParametriGrafico(studentSession().ModoQuiz, GrResultMode);
    const TRichiestaRicalcolo richiesta{GrResultMode, m_tipoIndice, SogliaTimeline, studentSession().ModoQuiz,
                                        parametri.NumDomXScheda};
    const TEsitoRicalcolo esito =
        RicalcolaRisultati(DataSetRisultati, StoricoRisultati, richiesta, CampioniRisultati());
    if (!esito.contato)
        return; // the archive is as it was; the window keeps what it showed
    applicaConteggi(esito);
}

// Writes one recount to the widgets. The order matters: label texts are set before they are
// fitted, the rows exist before their height is measured, and the judgement and pages read
// grafico.serie after disegnaGrafico has run.
void TFormRisultati::applicaConteggi(const TEsitoRicalcolo& esito) {
    const TLayoutRisultati layout = LayoutRisultati(GrResultMode, studentSession().ModoQuiz);
    // The leading :: selects the free function even if the class has a member of the same name.
    const TDimensioniFinestra dimensioni = ::ResizeInterfaccia(displayState().vtScreenMode);
    PnAxisLeft->setFixedWidth(layout.assiEsame ? dimensioni.PnAxisLeftWidth1 : dimensioni.PnAxisLeftWidth2);
    LbGiudizio->show();
    // The casts give the list a single element type; labels and buttons mixed would not deduce
    // one.
    for (QWidget* w : {static_cast<QWidget*>(SlbNumSchede), static_cast<QWidget*>(BtNumSchedeL),
                       static_cast<QWidget*>(BtNumSchedeR)})
        w->setVisible(layout.SlbNumSchede);
    for (QWidget* w : {static_cast<QWidget*>(SlPanning), static_cast<QWidget*>(LbPanning),
                       static_cast<QWidget*>(BtPanningL), static_cast<QWidget*>(BtPanningR)})
        w->setVisible(layout.panning);
    SpGraphNav->setVisible(layout.SpGraphNav);
    Lbresult->setIndent(layout.LbresultMargin / 20);
    Lbresult->setText(sessionText(layout.Lbresult));
    LbSpGraphics->setMinimumWidth(layout.LbSpGraphicsWidth / 2);
    LbInfoBars->setVisible(layout.LbInfoBars);
    QFont caption = LbSintesi->font();
    caption.setPointSize(layout.captionFontSize);
    LbSintesi->setFont(caption);
    LbSintesi->setText(HtmlPannello(esito.sintesi));
    for (QWidget* w :
         {static_cast<QWidget*>(LbNumError), static_cast<QWidget*>(LbGiu1_Zer), static_cast<QWidget*>(LbGiu1_Sei)})
        w->setVisible(layout.etichetteNumeriche);
    const int sinistra = layout.etichetteNumeriche ? 4 : 5;
    for (std::size_t i = 0; i < LbGiu.size(); ++i) {
        // A width of zero or less means no width was given, and 74 pixels is used.
        LbGiu[i]->setFixedWidth(dimensioni.LbGiu15Width > 0 ? dimensioni.LbGiu15Width : 74);
        // PnAxisLeft has no layout, so positions set with move stay as they are. topGiudizi must
        // follow the order of LbGiu.
        LbGiu[i]->move(sinistra, layout.topGiudizi[i]);
    }
    applicaEtichetteAsse();
    if (layout.etichetteNumeriche) {
        // The digits replace whatever text the labels had: index 0 shows 1 and index 4 shows 5,
        // between the separate 0 and 6+ labels.
        for (std::size_t i = 0; i < LbGiu.size(); ++i)
            LbGiu[i]->setText(QString::number(i + 1));
        LbGiu1_Zer->setText(QStringLiteral("0"));
        LbGiu1_Zer->move(sinistra, 10);
        LbGiu1_Sei->setText(QStringLiteral("6+"));
        LbGiu1_Sei->move(sinistra, 153);
        for (QLabel* label : {LbGiu1_Zer, LbGiu1_Sei})
            label->adjustSize();
    }
    for (QLabel* label : LbGiu)
        adattaGiudizio(label);

    // Permit expiry (sheet by sheet) or the sheets in the chart (over time).
    if (layout.LbSkInGraphScadenza) {
        // In this branch the visibility comes from the expiry itself and not from the layout.
        const TScadenzaPermesso scadenza =
            ScadenzaPermesso(studentSession().InfoCustomAllievo.DtScadenzaFR, platform::clock().now());
        LbSkInGraph->setVisible(scadenza.visibile);
        LbSkInGraph->setText(scadenza.testo);
        LbSkInGraph->setStyleSheet(
            QStringLiteral("font:bold 13px;color:%1;").arg(ColoreDaTColor(scadenza.colore).name()));
    } else {
        LbSkInGraph->setVisible(layout.LbSkInGraphSchede);
        LbSkInGraph->setText(sessionText(Txt::SchedeNelGrafico));
        LbSkInGraph->setStyleSheet(
            QStringLiteral("font:13px;color:%1;").arg(ColoreDaTColor(ColoreScadenzaLontana).name()));
    }

    // Topics.
    while (QLayoutItem* item = SLbArgomenti->takeAt(0)) {
        // Deleting a layout item leaves its widget alive, so both are deleted. Taking index 0
        // until null comes back empties the grid.
        delete item->widget();
        delete item;
    }
    int r = 0;
    for (const TRigaArgomento& argomento : esito.argomenti) {
        auto* testo = new QLabel(argomento.testo, SLbArgomenti->parentWidget());
        auto* barra = new QProgressBar(SLbArgomenti->parentWidget());
        barra->setFixedWidth(90);
        barra->setFixedHeight(12);
        barra->setTextVisible(false);
        // A maximum of 0 would give the range 0 to 0, which Qt draws as a busy indicator, so the
        // maximum is at least 1.
        barra->setRange(0, qMax(1, argomento.massimo));
        // QProgressBar ignores a value outside its range, so it is capped first: 7 with a maximum
        // of 5 shows a full bar.
        barra->setValue(qMin(argomento.valore, qMax(1, argomento.massimo)));
        barra->setStyleSheet(QStringLiteral("QProgressBar{background:#d9e8d0;border:none;}"
                                            "QProgressBar::chunk{background:#c0392b;}"));
        SLbArgomenti->addWidget(testo, r, 0);
        SLbArgomenti->addWidget(barra, r, 1);
        // Shown now, so that the rows' height below counts them.
        testo->show();
        barra->show();
        ++r;
    }
    // The scroll area fits its contents to the rows only when they are resized: without this the
    // new rows are squeezed into the height of the old ones.
    QWidget* righe = SLbArgomenti->parentWidget();
    righe->resize(righe->width(), SLbArgomenti->minimumSize().height());

    disegnaGrafico();

    // Judgement.
    const int N = int(grafico.serie[srEsame].punti.size());
    // The exam points that fit one page: with a limit of 30, 12 points give 12 and 45 give 30.
    const int I = qMin(N, MaxNumSkedeGraph);
    const TImpostazioniBarre impostazioni{Opzioni.Param_EBase.GetParameter(QStringLiteral("PBarGiudizioMaxRelAss")),
                                          GrResultMode, LarghezzaBarreAssi, parametri.NumDomXScheda};
    const TGiudizioRisultati g =
        GiudizioRisultati(esito.conteggi, StoricoRisultati,
                          {GrResultMode, m_tipoIndice, displayState().vtScreenMode, MaxNumSkedeGraph, I}, impostazioni);
    // Without new bar values the bars, SlGiudizio and SlIdoneo keep their contents; the texts
    // after this block are set in either case.
    if (g.barreImpostate) {
        const TBarreGiudizio& b = g.barre;
        ProgressBarTotale->setVisible(b.doppia);
        ProgressBarTotale->setRange(0, qMax(1, b.totaleMassimo));
        ProgressBarTotale->setValue(qMin(b.totalePosizione, qMax(1, b.totaleMassimo)));
        ProgressBarSvolte->setFixedWidth(LarghezzaBarreAssi);
        ProgressBarSvolte->setFixedHeight(b.doppia ? 16 : 22);
        ProgressBarSvolte->setRange(0, qMax(1, b.svolteMassimo));
        ProgressBarSvolte->setValue(qMin(b.svoltePosizione, qMax(1, b.svolteMassimo)));
        // The error strip is a child of ProgressBarSvolte, so 0, 0 is that bar's corner. The width
        // is held between 0 and 360, so 400 becomes 360, and the height is read after it was fixed
        // above.
        ProgressBarErrate->setGeometry(0, 0, qBound(0, b.larghezzaErrate, LarghezzaBarreAssi),
                                       ProgressBarSvolte->height());
        SlGiudizio->setText(b.giudizio);
        SlIdoneo->setText(b.idoneo);
    }
    LbMedia->setText(g.LbMedia);
    LbMedia->setToolTip(g.hintMedia);
    LbGiudizio->setText(g.LbGiudizio);
    SlGiudizio->setToolTip(g.hintGiudizio);

    // The chart's pages, then the notice of a full history.
    const int M = MaxNumSkedeGraph;
    if (GrResultMode == rmLegacy) {
        finestra = FinestraLegacyIniziale(N, M);
        pagine.punti = N;
        pagine.dimensione = M;
    } else {
        // The longest active series decides the page count: active ones of 12 and 20 points beside
        // an inactive one of 50 give 20.
        int punti = 0;
        for (const TSerieGrafico& serie : grafico.serie)
            punti = serie.attiva ? qMax(punti, int(serie.punti.size())) : punti;
        pagine = PagineIniziali(GrResultMode, punti, M);
        // Replaces the page size left by PagineIniziali. The size must be set before moving, since
        // which page is the last depends on it.
        pagine.dimensione = SchedePerPagina(N, M);
        if (GrResultMode == rmEsame)
            pagine.ultima();
        else
            pagine.vaiA(1);
    }
    AggiornaEtichetteGrafico();

    const TAvvisoSchede avviso = AvvisoSchede(GrResultMode, m_tipoIndice, esito.conteggi.G, parametri.NumMaxFSchede);
    SpAvvisoSkdaResettare->setText(avviso.testo);
    SpAvvisoSkdaResettare->setVisible(avviso.visibile);
    if (avviso.visibile) {
        SpAvvisoSkdaResettare->adjustSize();
        // The notice is placed in SpResGraphics, where the axis panel comes before the chart,
        // hence the added width: a left of 40 beside an 80 pixel axis gives 120.
        SpAvvisoSkdaResettare->move(avviso.left + PnAxisLeft->width(), avviso.top);
        // Keeps the notice above the sibling widgets it overlaps.
        SpAvvisoSkdaResettare->raise();
    }
    BtStoricoEsame->setEnabled(CampioniRisultati().StoricoEsameAbilitato);
}

// The components of the results window and where they sit.
#include "results/FormRisultati.h"

#include "results/PanelStorico.h"
#include "results/TimeLine.h"
#include "shell/CustomCursors.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The object name is what the #name rules of the window's style sheet match, so a panel with
// another name loses its border and background.
QFrame* pannello(QWidget* parent, const char* nome) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(nome));
    frame->setFrameShape(QFrame::StyledPanel);
    return frame;
}

// Without a text the button starts blank, as btModoSt and BtStoricoEsame do.
QPushButton* pulsante(QWidget* parent, const char* nome, const QString& testo = QString()) {
    auto* b = new QPushButton(testo, parent);
    b->setObjectName(QLatin1String(nome));
    return b;
}

// The label starts empty and belongs to the given parent, which deletes it.
QLabel* etichetta(QWidget* parent, const char* nome) {
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(nome));
    return l;
}

// The starting height of both bars. The recount later sets ProgressBarSvolte to 16 beside the
// other bar, or to 22 when it stands alone.
constexpr int AltezzaBarra = 16;

} // namespace

// Builds the window from top to bottom: title, header, counts, chart, timeline, topics. It must
// run once, before any code uses the member pointers, which do not own what they point to: Qt's
// parents delete the widgets. Here the widgets are only created and placed; their contents come
// from later calls such as applicaConteggi.
void TFormRisultati::creaComponenti() {
    // The selectors name widgets by object name, so renaming a widget below means changing its
    // rule here too. Styles set on single widgets further down add to these.
    setStyleSheet(QStringLiteral(
        "TFormRisultati{background:#eef3f8;border:1px solid #8a9bb0;}"
        "QFrame#SpResult,QFrame#SpResGraphics,QFrame#SpPercErrArg{background:white;border:1px solid #b8c6d6;"
        "border-radius:4px;}"
        "#SpStatistiche{font:bold 18px;color:#1d3f66;}"
        "#SlGiudizio{font:bold 22px;color:#384d2b;}#SlIdoneo{font:bold 20px;color:#384d2b;}"
        "#LbSpGraphics,#LbPercErrArg{font:bold 13px;color:#1d3f66;}"
        "#SpAvvisoSkdaResettare{background:#fff4d6;border:2px solid #e0a030;color:#7a4a00;font:bold 14px;"
        "padding:6px;}"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(10, 8, 10, 8);
    outer->setSpacing(6);

    // Title and the window's buttons.
    auto* titolo = new QHBoxLayout;
    SpStatistiche = etichetta(this, "SpStatistiche");
    btModoSt = pulsante(this, "btModoSt");
    // A right click then emits customContextMenuRequested instead of going to the button's own
    // context menu handler.
    btModoSt->setContextMenuPolicy(Qt::CustomContextMenu);
    BtStoricoEsame = pulsante(this, "BtStoricoEsame");
    BtResultOk = pulsante(this, "BtResultOk", QStringLiteral("OK"));
    // Fixed sizes: the buttons sit at the same place whatever their texts.
    btModoSt->setFixedSize(200, 32);
    BtStoricoEsame->setFixedSize(220, 32);
    BtResultOk->setFixedSize(90, 32);
    // The stretch gives the title the spare width and keeps the three buttons at the right edge.
    titolo->addWidget(SpStatistiche, 1);
    titolo->addWidget(btModoSt);
    titolo->addWidget(BtStoricoEsame);
    titolo->addWidget(BtResultOk);
    outer->addLayout(titolo);

    // Header: judgement, selectors, page size.
    auto* header = new QHBoxLayout;
    SlGiudizio = etichetta(this, "SlGiudizio");
    LbGiudizio = etichetta(this, "LbGiudizio");
    SCmbTipoDom = new QComboBox(this);
    SCmbTipoDom->setObjectName(QStringLiteral("SCmbTipoDom"));
    SCmbRangeDt = new QComboBox(this);
    SCmbRangeDt->setObjectName(QStringLiteral("SCmbRangeDt"));
    LbSkInGraph = etichetta(this, "LbSkInGraph");
    SlbNumSchede = etichetta(this, "SlbNumSchede");
    // A floor on the width, so that a short number does not pull the - and + buttons together.
    SlbNumSchede->setMinimumWidth(28);
    SlbNumSchede->setAlignment(Qt::AlignCenter);
    BtNumSchedeL = pulsante(this, "BtNumSchedeL", QStringLiteral("-"));
    BtNumSchedeR = pulsante(this, "BtNumSchedeR", QStringLiteral("+"));
    for (QPushButton* b : {BtNumSchedeL, BtNumSchedeR})
        b->setFixedWidth(28);
    header->addWidget(LbGiudizio);
    header->addWidget(SlGiudizio);
    header->addSpacing(12);
    header->addWidget(SCmbTipoDom);
    header->addWidget(SCmbRangeDt);
    // Takes up the spare width, leaving the judgement and selectors at the left and the page size
    // at the right.
    header->addStretch(1);
    header->addWidget(LbSkInGraph);
    header->addWidget(BtNumSchedeL);
    header->addWidget(SlbNumSchede);
    header->addWidget(BtNumSchedeR);
    outer->addLayout(header);

    // Counts panel: the summary at the left, bars and judgement at the right.
    SpResult = pannello(this, "SpResult");
    auto* conteggi = new QGridLayout(SpResult);
    Lbresult = etichetta(SpResult, "Lbresult");
    Lbresult->setStyleSheet(QStringLiteral("font:bold 13px;color:#1d3f66;"));
    LbSintesi = etichetta(SpResult, "LbSintesi");
    LbSintesi->setTextFormat(Qt::RichText);
    // A long last line (a CQC count "non disponibile", beside the narrow layout's bars) wraps.
    LbSintesi->setWordWrap(true);
    LbSintesi->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    LbInfoBars = etichetta(SpResult, "LbInfoBars");
    LbInfoBars->setWordWrap(true);
    PanelBars = new QWidget(SpResult);
    PanelBars->setObjectName(QStringLiteral("PanelBars"));
    // Two bars of 16 and a gap of 6 make 38 pixels. The minimum holds when ProgressBarTotale is
    // hidden, so the rows below do not move up.
    PanelBars->setMinimumHeight(2 * AltezzaBarra + 6);
    ProgressBarTotale = new QProgressBar(PanelBars);
    ProgressBarSvolte = new QProgressBar(PanelBars);
    for (QProgressBar* bar : {ProgressBarTotale, ProgressBarSvolte}) {
        bar->setTextVisible(false);
        bar->setFixedHeight(AltezzaBarra);
    }
    ProgressBarTotale->setStyleSheet(QStringLiteral("QProgressBar{background:#e4e9ee;border:1px solid #b8c6d6;}"
                                                    "QProgressBar::chunk{background:#9fb8cf;}"));
    ProgressBarSvolte->setStyleSheet(QStringLiteral("QProgressBar{background:#e4e9ee;border:1px solid #b8c6d6;}"
                                                    "QProgressBar::chunk{background:#4a9a4a;}"));
    // Its parent is the bar itself, not PanelBars, so it is painted over the bar and moves with
    // it. No layout manages it; applicaConteggi sets its geometry.
    ProgressBarErrate = new QFrame(ProgressBarSvolte);
    ProgressBarErrate->setStyleSheet(QStringLiteral("background:#c0392b;"));
    auto* barre = new QVBoxLayout(PanelBars);
    barre->setContentsMargins(0, 0, 0, 0);
    barre->addWidget(ProgressBarTotale);
    barre->addWidget(ProgressBarSvolte);
    // A container of its own lets SlIdoneo and LbMedia share one grid cell, with the spare width
    // going to LbMedia.
    PanelIdon = new QWidget(SpResult);
    auto* idon = new QHBoxLayout(PanelIdon);
    idon->setContentsMargins(0, 0, 0, 0);
    SlIdoneo = etichetta(PanelIdon, "SlIdoneo");
    LbMedia = etichetta(PanelIdon, "LbMedia");
    LbMedia->setWordWrap(true);
    idon->addWidget(SlIdoneo);
    idon->addWidget(LbMedia, 1);
    conteggi->addWidget(Lbresult, 0, 0);
    // Spans rows 1 to 3, so the summary stands beside the bar notes, the bars and the judgement
    // without stretching one of their rows.
    conteggi->addWidget(LbSintesi, 1, 0, 3, 1);
    conteggi->addWidget(LbInfoBars, 1, 1);
    conteggi->addWidget(PanelBars, 2, 1);
    conteggi->addWidget(PanelIdon, 3, 1);
    // The columns share the width 3 to 2: of 500 pixels, about 300 go to the summary and 200 to
    // the bars.
    conteggi->setColumnStretch(0, 3);
    conteggi->setColumnStretch(1, 2);
    outer->addWidget(SpResult);

    // Chart panel: page labels and buttons above, the judgement axis beside the chart.
    SpResGraphics = pannello(this, "SpResGraphics");
    auto* graficoLayout = new QVBoxLayout(SpResGraphics);
    graficoLayout->setContentsMargins(4, 4, 4, 4);
    auto* sopra = new QHBoxLayout;
    LbSpGraphics = etichetta(SpResGraphics, "LbSpGraphics");
    SlPanning = etichetta(SpResGraphics, "SlPanning");
    LbPanning = etichetta(SpResGraphics, "LbPanning");
    BtPanningL = pulsante(SpResGraphics, "BtPanningL", QStringLiteral("◀"));
    BtPanningR = pulsante(SpResGraphics, "BtPanningR", QStringLiteral("▶"));
    // A widget rather than a bare layout, so that one setVisible call hides or shows its four
    // buttons together.
    SpGraphNav = new QWidget(SpResGraphics);
    auto* nav = new QHBoxLayout(SpGraphNav);
    nav->setContentsMargins(0, 0, 0, 0);
    sb_Start = pulsante(SpGraphNav, "sb_Start", QStringLiteral("|◀"));
    Sb_Pages = pulsante(SpGraphNav, "Sb_Pages", QStringLiteral("▤"));
    Sb_End = pulsante(SpGraphNav, "Sb_End", QStringLiteral("▶|"));
    Sb_All = pulsante(SpGraphNav, "Sb_All", QStringLiteral("▦"));
    for (QPushButton* b : {sb_Start, Sb_Pages, Sb_End, Sb_All}) {
        b->setFixedWidth(34);
        nav->addWidget(b);
    }
    sopra->addWidget(LbSpGraphics, 1);
    sopra->addWidget(SpGraphNav);
    sopra->addWidget(LbPanning);
    sopra->addWidget(SlPanning);
    sopra->addWidget(BtPanningL);
    sopra->addWidget(BtPanningR);
    graficoLayout->addLayout(sopra);
    auto* corpo = new QHBoxLayout;
    corpo->setSpacing(0);
    // It gets no layout on purpose of its use: the recount fixes its width and moves the labels to
    // the heights of the chart's axis.
    PnAxisLeft = new QWidget(SpResGraphics);
    PnAxisLeft->setObjectName(QStringLiteral("PnAxisLeft"));
    // The order is a contract: the position in LbGiu picks the matching height in topGiudizi, and
    // in numeric mode the label's digit, so LbGiu1_ott is 1 and LbGiu5_ins is 5.
    const char* nomi[] = {"LbGiu1_ott", "LbGiu2_buo", "LbGiu3_dis", "LbGiu4_suf", "LbGiu5_ins"};
    for (int i = 0; i < 5; ++i) {
        LbGiu[std::size_t(i)] = etichetta(PnAxisLeft, nomi[i]);
    }
    LbGiu1_Zer = etichetta(PnAxisLeft, "LbGiu1_Zer");
    LbGiu1_Sei = etichetta(PnAxisLeft, "LbGiu1_Sei");
    LbNumError = etichetta(PnAxisLeft, "LbNumError");
    AreaGrafico = new QWidget(SpResGraphics);
    auto* area = new QVBoxLayout(AreaGrafico);
    area->setContentsMargins(0, 0, 0, 0);
    LbGraficoAssente = etichetta(AreaGrafico, "LbGraficoAssente");
    LbGraficoAssente->setAlignment(Qt::AlignCenter);
    LbGraficoAssente->setWordWrap(true);
    // An explicit hide keeps the message hidden when the window is first shown; a child that was
    // never hidden would appear with its parent.
    LbGraficoAssente->hide();
    area->addWidget(LbGraficoAssente);
    corpo->addWidget(PnAxisLeft);
    corpo->addWidget(AreaGrafico, 1);
    graficoLayout->addLayout(corpo, 1);
    // Left out of graficoLayout so that it can float over the chart; applicaConteggi sizes, moves
    // and raises it.
    SpAvvisoSkdaResettare = etichetta(SpResGraphics, "SpAvvisoSkdaResettare");
    SpAvvisoSkdaResettare->setAlignment(Qt::AlignCenter);
    // Mouse events pass through the notice to the widgets under it, so it does not block the
    // chart.
    SpAvvisoSkdaResettare->setAttribute(Qt::WA_TransparentForMouseEvents);
    SpAvvisoSkdaResettare->hide();
    // These two are children of AreaGrafico but not items of its layout, so they take no space
    // from the chart and need their geometry set by code.
    HsLeft = new QWidget(AreaGrafico);
    HsRight = new QWidget(AreaGrafico);
    HsLeft->setCursor(CustomCursor(crPanL));
    HsRight->setCursor(CustomCursor(crPanR));
    outer->addWidget(SpResGraphics);

    STimeLine = new TTimeLine(this);
    STimeLine->setObjectName(QStringLiteral("STimeLine"));
    STimeLine->setFixedHeight(44);
    outer->addWidget(STimeLine);

    // Topics: a caption and an error bar per topic.
    SpPercErrArg = pannello(this, "SpPercErrArg");
    auto* argomenti = new QVBoxLayout(SpPercErrArg);
    LbPercErrArg = etichetta(SpPercErrArg, "LbPercErrArg");
    argomenti->addWidget(LbPercErrArg);
    auto* scorrimento = new QScrollArea(SpPercErrArg);
    // The area then resizes its contents to its own width, which lets the topic rows follow the
    // window.
    scorrimento->setWidgetResizable(true);
    scorrimento->setFrameShape(QFrame::NoFrame);
    // This widget is what SLbArgomenti->parentWidget() returns in applicaConteggi, where it
    // becomes the parent of each row's label and bar.
    auto* lista = new QWidget(scorrimento);
    SLbArgomenti = new QGridLayout(lista);
    SLbArgomenti->setVerticalSpacing(2);
    // The captions take the spare width, so the fixed-width bars line up at the right.
    SLbArgomenti->setColumnStretch(0, 1);
    // The scroll area takes ownership of the list here. Its layout is installed first, as
    // QScrollArea requires for the contents to be shown properly.
    scorrimento->setWidget(lista);
    argomenti->addWidget(scorrimento, 1);
    // The only item of the outer layout with a stretch, so extra height goes to the topics.
    outer->addWidget(SpPercErrArg, 1);

    PanelStorico = new TPanelStorico(this);
    // Set up but not started: it repeats every 170 ms once some code starts it.
    TimerHs = new QTimer(this);
    TimerHs->setInterval(170);
}

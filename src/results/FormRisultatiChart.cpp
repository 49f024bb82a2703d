// The results chart: its series, pages and panning, the hot spots and the time line.
#include "core/StudentSession.h"
#include "results/FormRisultati.h"

#include "core/Globals.h"
#include "core/TextTable.h"
#include "platform/ChartBackend.h"
#include "platform/ChartModule.h"
#include "results/TimeLine.h"
#include "results/model/ResultSamples.h"
#include "results/model/ResultsLayout.h"
#include "shell/CustomCursors.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Colours and titles are read with the index of grafico.serie, so both arrays must keep its order
// and have an entry for each series.
const int ColoriSerie[] = {362234, 4621913, 4671422};
const Txt TitoliSerie[] = {Txt::GruppiSchedeFacSimileEsame, Txt::Gruppi40DomandeNormali, Txt::Gruppi40DomandeDifficili};
const QColor ParetePromosso(0xd8, 0xee, 0xd0);
const QColor PareteRespinto(0xf6, 0xd5, 0xd0);

// Point positions on show of a page: whole points centred in their slots.
std::pair<double, double> intervalloPagina(const TPagineGrafico& pagine) {
    // Half a slot is added on either side. Page 2 of 15 points starts at 15 and gives 14.5 to
    // 29.5, which shows points 15 to 29. Without paging the range spans all points, and with none
    // it is still one slot wide, -0.5 to 0.5.
    if (pagine.dimensione < 1)
        return {-0.5, qMax(1, pagine.punti) - 0.5};
    const int primo = (pagine.pagina - 1) * pagine.dimensione;
    return {primo - 0.5, primo + pagine.dimensione - 0.5};
}

} // namespace

// m_grafico owns the chart view and Chart_vT is the plain pointer the other methods test. Without
// a chart module it stays null, and they go on with the counts and labels alone.
void TFormRisultati::creaGrafico() {
    platform::ChartBackend* backend = platform::chartBackend();
    if (!backend) {
        // The rest of the window works without the chart: the area says why it is empty.
        LbGraficoAssente->setText(platform::chartModuleError());
        LbGraficoAssente->show();
        return;
    }
    m_grafico = backend->newChartView(AreaGrafico);
    Chart_vT = m_grafico.get();
    QWidget* vista = Chart_vT->widget();
    vista->setCursor(CustomCursor(crPanLR));
    static_cast<QVBoxLayout*>(AreaGrafico->layout())->addWidget(vista, 1);
    // The chart's widget was added last and would lie over the hot spots and take their clicks.
    HsLeft->raise();
    HsRight->raise();
    collegaGrafico();
}

void TFormRisultati::collegaGrafico() {
    platform::ChartView::Events events;
    events.pressed = [this](int x) { Chart_vTMouseDown(x); };
    events.moved = [this](int x) { Chart_vTMouseMove(x); };
    events.released = [this] { Chart_vTMouseUp(); };
    events.wheel = [this](int delta) { MouseWheelGrafico(delta); };
    events.doubleClicked = [this] { Chart_vTDblClick(); };
    Chart_vT->setEvents(std::move(events));
}

// Entries without a value leave the label's present text or colour as it is.
void TFormRisultati::applicaEtichetteAsse() {
    const TEtichetteGiudizio e = SettaLabelsGrafico(parametri.NumErrsIdoneo, GrResultMode, GrResultMode);
    for (std::size_t i = 0; i < LbGiu.size(); ++i) {
        if (e.testi[i])
            LbGiu[i]->setText(*e.testi[i]);
        if (e.colori[i])
            LbGiu[i]->setStyleSheet(QStringLiteral("color:%1;").arg(ColoreDaTColor(*e.colori[i]).name()));
    }
}

// The judgement words beside the axis in bold 10 pixels; a word wider than the narrow axis panel
// leaves them ("INSUFFICIENTE") takes the condensed cut of the type, and smaller sizes only if that
// is not enough.
void TFormRisultati::adattaGiudizio(QLabel* label) {
    QFont font = label->font();
    font.setBold(true);
    font.setPixelSize(10);
    // Starts from the normal width each time, so a label condensed for a long word recovers when
    // it gets a shorter one.
    font.setStretch(QFont::Unstretched);
    const int room = label->width();
    if (QFontMetrics(font).horizontalAdvance(label->text()) > room)
        font.setStretch(QFont::Condensed);
    // Stops at 7 pixels even if the word is still too wide.
    while (font.pixelSize() > 7 && QFontMetrics(font).horizontalAdvance(label->text()) > room)
        font.setPixelSize(font.pixelSize() - 1);
    label->setFont(font);
}

// Turns the current samples into the chart's points and hands them to the view as one scene. The
// visible range is not set here but in mostraPagina().
void TFormRisultati::disegnaGrafico() {
    const TDisegnoGrafico disegno{GrResultMode,
                                  m_tipoIndice,
                                  SogliaTimeline,
                                  parametri.NumDomXScheda,
                                  parametri.SogliaErrGrph,
                                  studentSession().ModoQuiz};
    // Done even without a chart, since paging and captions count the points in grafico.
    grafico = DisegnaGrafico(CampioniRisultati(), disegno);
    if (!Chart_vT)
        return;
    platform::ChartScene scena;
    scena.axisMaximum = parametri.SogliaErrGrph;
    scena.axisStep = parametri.LAxisIncremnt;
    scena.axisTitle = tableText(Txt::MediaErrori, studentSession().IdLingua).trimmed();
    const TLayoutRisultati layout = LayoutRisultati(GrResultMode, studentSession().ModoQuiz);
    scena.marginLeft = layout.chartMarginLeft;
    scena.marginRight = layout.chartMarginRight;
    int piuLunga = -1;
    for (std::size_t s = 0; s < grafico.serie.size(); ++s) {
        const TSerieGrafico& serie = grafico.serie[s];
        platform::ChartSeries linea;
        linea.color = ColoreDaTColor(ColoriSerie[s]);
        linea.title = tableText(TitoliSerie[s], studentSession().IdLingua);
        linea.visible = serie.attiva;
        for (const TPuntoGrafico& punto : serie.punti)
            linea.values.append(punto.valore);
        scena.series.append(linea);
        // Finds the longest series on show, whose labels then serve as the marks of the shared
        // axis. With active series of 12, 20 and 20 points the second wins, because a tie keeps
        // the earlier one. With no active series piuLunga stays -1 and there are no marks.
        if (serie.attiva && (piuLunga < 0 || serie.punti.size() > grafico.serie[std::size_t(piuLunga)].punti.size()))
            piuLunga = int(s);
    }
    if (piuLunga >= 0) {
        for (const TPuntoGrafico& punto : grafico.serie[std::size_t(piuLunga)].punti)
            scena.marks.append(punto.etichetta);
    }
    // The wall is green down to the errors a sheet may have and still pass.
    if (parametri.sfondo > 0 && parametri.NumDomXScheda > 0) {
        // The limit is a ratio, like the axis: 4 errors allowed in 40 questions put the change of
        // colour at 0.1. The check above also keeps the division from a sheet of zero questions.
        const double limite = double(parametri.NumErrsIdoneo) / parametri.NumDomXScheda;
        scena.wall = {{limite, ParetePromosso}, {parametri.SogliaErrGrph, PareteRespinto}};
    }
    Chart_vT->setScene(scena);
}

static int puntiEsame(const TGrafico& grafico) {
    return int(grafico.serie[srEsame].punti.size());
}

// The points the caption names: in the statistics mode those of the kind's series.
static int puntiDidascalia(const TGrafico& grafico, TResultModes mode, int tipoIndice) {
    if (mode != rmStatistica)
        return puntiEsame(grafico);
    switch (tipoIndice) {
    case trDomandeNormali:
        return int(grafico.serie[srNormali].punti.size());
    case trDomandeDifficili:
        return int(grafico.serie[srDifficili].punti.size());
    case trSchedeEsame:
        return puntiEsame(grafico);
    default:
        // Other kinds, such as the general trend, add up the three series: 3, 5 and 2 points count
        // as 10.
        return int(grafico.serie[0].punti.size() + grafico.serie[1].punti.size() + grafico.serie[2].punti.size());
    }
}

void TFormRisultati::mostraPagina() {
    if (!Chart_vT)
        return;
    if (GrResultMode == rmLegacy) {
        // The upper end of finestra is exclusive: 0 to 15 becomes -0.5 to 14.5, which shows sheets
        // 0 to 14.
        Chart_vT->setVisibleRange(finestra.minimo - 0.5, finestra.massimo - 0.5);
        return;
    }
    const auto [primo, ultimo] = intervalloPagina(pagine);
    Chart_vT->setVisibleRange(primo, ultimo);
}

// Brings captions, buttons, hot spots and visible range in line with pagine or finestra. Whatever
// changes one of these must call it afterwards, or the chart stays on the old range. The legacy
// mode works with finestra, the others with pagine.
void TFormRisultati::AggiornaEtichetteGrafico() {
    const int altezza = AreaGrafico->height();
    const int N = puntiEsame(grafico);
    TEtichetteGrafico e;
    if (GrResultMode == rmLegacy)
        e = EtichetteLegacy(N, MaxNumSkedeGraph, finestra, altezza);
    else
        e = EtichettePagine(GrResultMode, puntiDidascalia(grafico, GrResultMode, m_tipoIndice), pagine,
                            STimeLine->indicator().isValid() ? STimeLine->indicator() : SogliaTimeline, altezza);
    // An empty text means no change, not an empty label.
    if (!e.SlPanning.isEmpty())
        SlPanning->setText(e.SlPanning);
    if (!e.SlbNumSchede.isEmpty())
        SlbNumSchede->setText(e.SlbNumSchede);
    if (!e.LbSpGraphics.isEmpty())
        LbSpGraphics->setText(e.LbSpGraphics);
    if (GrResultMode != rmStatistica) {
        BtPanningL->setEnabled(e.BtPanningL);
        BtPanningR->setEnabled(e.BtPanningR);
    }
    if (GrResultMode == rmEsame) {
        BtNumSchedeL->setEnabled(e.BtNumSchedeL);
        BtNumSchedeR->setEnabled(e.BtNumSchedeR);
    }
    if (e.hotSpot)
        impostaHotSpot(e.altezzaHsLeft, e.altezzaHsRight);
    else
        impostaHotSpot(0, 0);
    mostraPagina();
}

// Each hot spot is 10 pixels lower than the height passed in, so 60 gives 50, and a height of 0
// hides it. The hints are copied from the panning buttons, where ImpostaModoRisultati() sets them
// for each mode.
void TFormRisultati::impostaHotSpot(int altezzaSinistro, int altezzaDestro) {
    const THotSpot h = PosizioneHotSpot(AreaGrafico->width(), AreaGrafico->height(), 0, AreaGrafico->width(), 0);
    HsLeft->setGeometry(h.sinistro.left, h.sinistro.top, h.sinistro.width, qMax(0, altezzaSinistro - 10));
    HsRight->setGeometry(h.destro.left, h.destro.top, h.destro.width, qMax(0, altezzaDestro - 10));
    HsLeft->setVisible(altezzaSinistro > 0);
    HsRight->setVisible(altezzaDestro > 0);
    HsLeft->setToolTip(BtPanningL->toolTip());
    HsRight->setToolTip(BtPanningR->toolTip());
}

// Sets the threshold and the time line for a period but does not recount; callers follow it with
// CreaStatistiche() or ImpostaModoRisultati(). The limits are set before the range, and the
// indicator last, so that it is placed on the new scale.
void TFormRisultati::ImpostaPeriodo(int Indice) {
    const TPeriodoRisultati periodo = ::ImpostaPeriodo(Indice, GrResultMode);
    SogliaTimeline = periodo.SogliaTimeline;
    STimeLine->setLimits(periodo.limiteDa, periodo.limiteA);
    STimeLine->setRange(periodo.da, periodo.a);
    STimeLine->setIndicator(SogliaTimeline);
    AggiornaEtichetteGrafico();
}

void TFormRisultati::BtPanningClick(bool indietro) {
    const int N = puntiEsame(grafico);
    // The legacy window slides only while the button for that direction is enabled. Hot spots and
    // their timer come through here too and so stop at the same ends.
    if (GrResultMode == rmLegacy && (indietro ? BtPanningL : BtPanningR)->isEnabled())
        finestra = ScorriLegacy(finestra, indietro, N, MaxNumSkedeGraph);
    else
        pagine.vaiA(pagine.pagina + (indietro ? -1 : 1));
    AggiornaEtichetteGrafico();
}

void TFormRisultati::BtNumSchedeClick(bool piu) {
    if (GrResultMode == rmLegacy) {
        pagine.dimensione = MaxNumSkedeGraph;
    } else {
        // Growing takes the number of exam sheets into account, shrinking only the present size.
        pagine.dimensione =
            piu ? DimensionePaginaPiu(pagine.dimensione, puntiEsame(grafico)) : DimensionePaginaMeno(pagine.dimensione);
        pagine.vaiA(pagine.pagina);
    }
    AggiornaEtichetteGrafico();
}

// The wheel changes how many points a page holds, not which page is on show. The legacy view is
// drawn from finestra, which stays untouched here.
void TFormRisultati::MouseWheelGrafico(int delta) {
    pagine.dimensione = DimensionePaginaRotella(pagine.dimensione, delta);
    pagine.vaiA(pagine.pagina);
    AggiornaEtichetteGrafico();
}

void TFormRisultati::Chart_vTMouseDown(int x) {
    if (GrResultMode == rmLegacy && MaxNumSkedeGraph >= puntiEsame(grafico))
        return; // every sheet is on show: nothing to pan
    XMouseDrag = x;
    PMouseDrag = true;
    // The window at the start of the drag is kept, because the legacy mode measures the whole
    // movement from it.
    m_finestraDrag = finestra;
}

void TFormRisultati::Chart_vTMouseMove(int x) {
    if (!PMouseDrag)
        return;
    // Each move puts another cursor on the stack, which is why Chart_vTMouseUp() empties it in a
    // loop.
    QApplication::setOverrideCursor(CustomCursor(crPanRL));
    QApplication::changeOverrideCursor(CustomCursor(crPanRL));
    const int N = puntiEsame(grafico);
    if (GrResultMode == rmLegacy) {
        // The sheets follow the mouse: a sheet's slot is the plot's width over the sheets on show.
        const double slot = qMax(1.0, double(AreaGrafico->width()) / qMax(1, MaxNumSkedeGraph));
        // With 600 pixels for 15 sheets a slot is 40 wide. Dragging 100 to the right gives 2.5,
        // rounded to 3, and a window of 20 to 35 becomes 17 to 32 before TrattieniLegacy() holds
        // it to the sheets there are. Counting from the start of the drag keeps rounding errors
        // from adding up.
        const double spostamento = std::round((x - XMouseDrag) / slot);
        const TFinestraAsse trascinata{m_finestraDrag.minimo - spostamento, m_finestraDrag.massimo - spostamento};
        finestra = TrattieniLegacy(trascinata, N, MaxNumSkedeGraph);
    } else {
        // A page every five pixels, counted from where the last page change left the mouse.
        const int nuova = PaginaTrascinata(pagine.pagina, pagine.pagine(), x - XMouseDrag);
        if (nuova != pagine.pagina) {
            pagine.vaiA(nuova);
            XMouseDrag = x;
        }
    }
    AggiornaEtichetteGrafico();
}

void TFormRisultati::Chart_vTMouseUp() {
    // A release without a drag leaves cursors set elsewhere alone.
    if (PMouseDrag) {
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }
    PMouseDrag = false;
    XMouseDrag = 0;
}

// Puts the legacy window back to its first position, then applies the present mode again, which
// also resets the period and recounts.
void TFormRisultati::Chart_vTDblClick() {
    if (GrResultMode == rmLegacy)
        finestra = {0, double(MaxNumSkedeGraph)};
    ImpostaModoRisultati(GrResultMode);
}

/*
 * Wires up the results window and steers it from opening to closing. The constructor builds the
 * components and their connections once; showEvent() then picks the mode, loads the chart
 * parameters and texts, and hands over to ImpostaModoRisultati(), the common path for mode
 * changes, which ends in a recount. An event filter on the application sends keys, wheel and hints
 * to the history panel while that is open, otherwise to the window's own rules. MostraRisultati()
 * must fill in the data sets and the entry context before showing the window, because the show
 * event already uses them.
 */
#include "results/FormRisultati.h"

#include "core/DisplayState.h"
#include "core/Globals.h"
#include "core/Log.h"
#include "core/StudentSession.h"
#include "core/TextTable.h"
#include "engine/QuestionAudio.h"
#include "platform/ChartBackend.h"
#include "quiz/FormSimVr.h"
#include "results/PanelStorico.h"
#include "results/TimeLine.h"
#include "results/model/ResultsLayout.h"
#include "results/model/ResultsOpening.h"
#include "settings/Opzioni.h"
#include "shell/FormLogin.h"
#include "widgets/ModalShow.h"
#include "widgets/WindowFade.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QFrame>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>

#include <memory>
#include <thread>

namespace {

QString opzioneBase(const char* nome) {
    return Opzioni.Param_EBase.GetParameter(QLatin1String(nome));
}

QString opzioneDisplay(const char* nome) {
    return Opzioni.Param_EDisplay.GetParameter(QLatin1String(nome));
}

// Marks a hint shown at once and for a short time.
const QChar SegnoSuggerimento(0x00A7);

// The options window is open: the window was opened from the teacher's register.
bool finestraOpzioniVisibile() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("FormOpzioni") && w->isVisible())
            return true;
    }
    return false;
}

} // namespace

TFormRisultati::TFormRisultati() : RegisteredForm() {
    setObjectName(QStringLiteral("FormRisultati"));
    setWindowTitle(QStringLiteral("Risultati"));
    setWindowOpacity(0); // the first activation fades it in
    creaComponenti();
    // The components come first, since creaGrafico() puts the chart into AreaGrafico and its
    // layout.
    ResizeInterfaccia(displayState().vtScreenMode);
    creaGrafico();
    // A spoken question stops when the results come up.
    if (liveForm<TFormSimVr>())
        TQuestionAudio(liveForm<TFormSimVr>()->Session()).AudioDomanda(mpStop, QString(), LiNoAudio);
    connect(BtResultOk, &QPushButton::clicked, this, [this] {
        PanelBars->hide();
        close();
    });
    connect(btModoSt, &QPushButton::clicked, this, &TFormRisultati::btModoStClick);
    connect(btModoSt, &QWidget::customContextMenuRequested, this, &TFormRisultati::btModoStRightClick);
    // The history panel covers the whole window. While it is visible, tastoPremuto(),
    // tastoRilasciato() and rotella() pass the input to it.
    connect(BtStoricoEsame, &QPushButton::clicked, this, [this] {
        PanelStorico->setGeometry(rect());
        PanelStorico->NumDomXScheda = parametri.NumDomXScheda;
        PanelStorico->Apri();
    });
    connect(SCmbTipoDom, &QComboBox::activated, this, [this] { CreaStatistiche(); });
    connect(SCmbRangeDt, &QComboBox::activated, this, [this](int indice) {
        // activated is also emitted when the same entry is picked again. The property "ultimo"
        // holds the last period applied, so picking it again neither resets the time line nor
        // recounts. Code that sets the index itself must set the property too, as ImpostaTesti()
        // does.
        if (indice == SCmbRangeDt->property("ultimo").toInt())
            return;
        SCmbRangeDt->setProperty("ultimo", indice);
        ImpostaPeriodo(indice);
        // The recount comes after ImpostaPeriodo(), which sets the SogliaTimeline that the chart
        // is drawn from.
        CreaStatistiche();
    });
    connect(BtPanningL, &QPushButton::clicked, this, [this] { BtPanningClick(true); });
    connect(BtPanningR, &QPushButton::clicked, this, [this] { BtPanningClick(false); });
    connect(BtNumSchedeL, &QPushButton::clicked, this, [this] { BtNumSchedeClick(false); });
    connect(BtNumSchedeR, &QPushButton::clicked, this, [this] { BtNumSchedeClick(true); });
    connect(sb_Start, &QPushButton::clicked, this, [this] {
        pagine.vaiA(1);
        AggiornaEtichetteGrafico();
    });
    connect(Sb_End, &QPushButton::clicked, this, [this] {
        pagine.ultima();
        AggiornaEtichetteGrafico();
    });
    connect(Sb_Pages, &QPushButton::clicked, this, [this] {
        pagine.dimensione = SchedePerPagina(int(grafico.serie[srEsame].punti.size()), MaxNumSkedeGraph);
        // The pages are cut anew when their size changes, so the current page number is applied
        // again.
        pagine.vaiA(pagine.pagina);
        AggiornaEtichetteGrafico();
    });
    connect(Sb_All, &QPushButton::clicked, this, [this] {
        // A size of 0 means no paging: the visible range then covers all points.
        pagine.dimensione = 0;
        pagine.vaiA(1);
        AggiornaEtichetteGrafico();
    });
    // Repeats the panning while a hot spot is held down. m_tagHs is 1 for the left one, 2 for the
    // right one and 0 when neither is pressed.
    connect(TimerHs, &QTimer::timeout, this, [this] {
        if (m_tagHs != 0)
            BtPanningClick(m_tagHs == 1);
    });
    // While the indicator moves only the labels follow, reading the date from the time line
    // itself. SogliaTimeline and the costlier recount wait for the final position.
    connect(STimeLine, &TTimeLine::indicatorPositionChanging, this, [this] { AggiornaEtichetteGrafico(); });
    connect(STimeLine, &TTimeLine::indicatorPositionChanged, this, [this](const QDateTime& posizione) {
        SogliaTimeline = posizione;
        CreaStatistiche();
    });

    // The panel gets a pointer into the shared samples, not a copy, so it sees what a recount puts
    // there.
    PanelStorico->storico = &CampioniRisultati().ArrStoricoEsame;
    PanelStorico->cerca = [](int id, QString& testo, QString& figura) {
        if (!liveForm<TFormSimVr>())
            return false;
        // Several fields looked up at once come back as a list in the order of their names: Testo
        // is 0 and Figura is 1. A null result means that no question has this Id.
        const QVariant v = liveForm<TFormSimVr>()->Session().CdsMaster().Lookup(QStringLiteral("Id"), {id},
                                                                                QStringLiteral("Testo;Figura"));
        if (v.isNull())
            return false;
        const QVariantList campi = v.toList();
        testo = campi.value(0).toString();
        figura = campi.value(1).toString();
        return true;
    };
    // The window's own hint and key rules: the window previews every key, wheel and hint of its
    // components, as long as it lives.
    qApp->installEventFilter(this);
    publishForm();
}

TFormRisultati::~TFormRisultati() {
    qApp->removeEventFilter(this);
    // Override cursors form a stack. The wait cursor of showEvent() or those of a chart drag may
    // still be on it, and would otherwise outlive the window for the whole application.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

void TFormRisultati::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A spontaneous event comes from the window system, for instance when a minimised window is
    // restored. Going on would throw away the mode and period the user has chosen.
    if (event->spontaneous())
        return;
    WriteLog(QString(), 5, QStringLiteral("TFormRisultati.FormShow() > Show form risultati"));
    PanelStorico->hide();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ResizeInterfaccia(displayState().vtScreenMode);
    const TAperturaRisultati apertura = ScegliModoRisultati(
        opzioneBase("PResultOpenMode"), opzioneBase("PResultEsameStyle"), OperateMode, EntryContext);
    GrEsameMode = apertura.GrEsameMode;
    GrResultMode = apertura.GrResultMode;
    EntryContext = apertura.EntryContext;
    // The register may have switched the quiz mode; opened from a sequence the master is already
    // the mode's, and reloading it would move the quiz form off its question.
    if (liveForm<TFormSimVr>() && liveForm<TFormSimVr>()->Session().ModoMasterCaricato() != studentSession().ModoQuiz)
        liveForm<TFormSimVr>()->Session().initMasterFiles(studentSession().ModoQuiz);
    // The parameters depend on the quiz mode and the result mode, so both are settled first.
    // ImpostaTesti() already refreshes the chart labels through ImpostaPeriodo(0) and needs
    // MaxNumSkedeGraph as well.
    parametri = ImpostaParametriGrafico(studentSession().ModoQuiz, GrResultMode);
    MaxNumSkedeGraph = SchedePerPaginaDaOpzione(opzioneBase("PResultDomXpagGrph"));
    ImpostaTesti();
    ImpostaModoRisultati(GrResultMode);
    // Runs from the event loop, once this show event has been dealt with.
    QTimer::singleShot(0, this, &TFormRisultati::dissolvenza);
}

void TFormRisultati::dissolvenza() {
    if (m_attivata)
        return; // only the first activation fades
    m_attivata = true;
    // Half the hardware threads count as the machine's strength: 8 threads give 4.
    // hardware_concurrency() may return 0 when the number is unknown, which gives 0 here. A list
    // of one alpha value or none means no fade, and the window turns opaque at once.
    const TDissolvenza passi = PassiDissolvenza(opzioneDisplay("PGraphPerform"), opzioneDisplay("PImgsFormsFade"),
                                                int(std::thread::hardware_concurrency() / 2));
    if (passi.alpha.size() > 1)
        fadeWindow(this, 0, 255, passi.alpha.value(1), passi.pausaMs);
    setWindowOpacity(1);
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    raise();
    activateWindow();
}

void TFormRisultati::closeEvent(QCloseEvent* event) {
    WriteLog(QString(), 5, QStringLiteral("TFormRisultati.FormClose() > Close form risultati"));
    QWidget::closeEvent(event);
}

void TFormRisultati::ResizeInterfaccia(TvtScreenMode ScreenMode) {
    // The leading :: picks the free function that works out the size; without it the method would
    // call itself.
    const TDimensioniFinestra d = ::ResizeInterfaccia(ScreenMode);
    setFixedSize(d.width, d.height);
    // Centred on the login window, or on the screen without one.
    QRect centro;
    if (liveForm<TFormLogin>())
        centro = liveForm<TFormLogin>()->geometry();
    else if (screen())
        centro = screen()->availableGeometry();
    if (centro.isValid())
        move(centro.left() + (centro.width() - d.width) / 2, centro.top() + (centro.height() - d.height) / 2);
}

// Fills the texts in the student's language. The order of the combo entries is part of the logic:
// the position in SCmbRangeDt goes to ImpostaPeriodo() as the period, where 3 is the last week,
// and the position in SCmbTipoDom is set from EntryContext. New entries must keep these numbers in
// step.
void TFormRisultati::ImpostaTesti() {
    SpStatistiche->setText(sessionText(Txt::RisultatiOttenutiDallAllievo) +
                           studentSession().InfoCustomAllievo.Cogn_Allievo + QLatin1Char(' ') +
                           studentSession().InfoCustomAllievo.Nome_Allievo);
    SCmbTipoDom->clear();
    for (Txt tipo : {Txt::AndamentoGenerale, Txt::DomandeNormali, Txt::DomandeDifficili, Txt::SchedeTipoEsame})
        SCmbTipoDom->addItem(sessionText(tipo));
    SCmbRangeDt->clear();
    for (Txt periodo : {Txt::DallInizioAOggi, Txt::SoloOggi, Txt::IeriEOggi, Txt::UltimaSettimana,
                        Txt::Ultime2Settimane, Txt::UltimoMese, Txt::Ultimi2Mesi})
        SCmbRangeDt->addItem(sessionText(periodo));
    SCmbRangeDt->setCurrentIndex(0);
    SCmbRangeDt->setProperty("ultimo", 0);
    ProgressBarTotale->setValue(0);
    ProgressBarSvolte->setValue(0);
    LbSkInGraph->setText(sessionText(Txt::SchedeNelGrafico));
    LbInfoBars->setText(sessionText(Txt::RapportoSvolteErrate));
    SpAvvisoSkdaResettare->setText(sessionText(Txt::RaggiuntoMassimoSchede));
    LbPanning->setText(sessionText(Txt::ScorriGrafico));
    LbPercErrArg->setText(sessionText(Txt::PercentualeErroriArgomento));
    BtStoricoEsame->setText(sessionText(Txt::StoricoSchedeTipoEsame));
    const Txt giudizi[] = {Txt::Ottimo, Txt::Buono, Txt::Discreto, Txt::Sufficiente, Txt::Insufficiente};
    for (std::size_t i = 0; i < LbGiu.size(); ++i)
        LbGiu[i]->setText(sessionText(giudizi[i]).toUpper());
    PanelStorico->ImpostaTesti();
    const QString hint = QString(SegnoSuggerimento) +
                         QStringLiteral("Trascinare l'indicatore per scegliere da quando contare le risposte");
    STimeLine->setToolTip(hint);
    if (Chart_vT)
        Chart_vT->widget()->setToolTip(QString(SegnoSuggerimento) +
                                       QStringLiteral("Doppio clic per tornare alle ultime schede"));
    ImpostaPeriodo(0);
}

// Shows the frame of one mode and recounts for it. Calling it again with the current mode acts as
// a reset, which the double click on the chart relies on. setCurrentIndex() does not emit
// activated, so setting the combos here starts no recount of its own; the one at the end serves
// for all changes.
void TFormRisultati::ImpostaModoRisultati(TResultModes Mode) {
    GrResultMode = Mode;
    const TFrameModo f = FrameModo(Mode);
    btModoSt->setText(sessionText(f.btModoSt));
    btModoSt->setToolTip(QString::fromUtf8(f.btModoStHint));
    // Modes without panning hints leave the earlier ones on the buttons.
    if (f.hintPanningL) {
        BtPanningL->setToolTip(QString::fromUtf8(f.hintPanningL));
        BtPanningR->setToolTip(QString::fromUtf8(f.hintPanningR));
    }
    SpPercErrArg->setVisible(f.SpPercErrArg);
    // Without the topics the counts panel takes the room left.
    static_cast<QBoxLayout*>(layout())->setStretchFactor(SpResult, f.SpPercErrArg ? 0 : 1);
    SCmbTipoDom->setVisible(f.SCmbTipoDom);
    // The entry context is held within the four kinds, so 5 would select 3. With the combo hidden
    // its index still counts and is set to the exam sheets.
    SCmbTipoDom->setCurrentIndex(f.SCmbTipoDom ? qBound(0, EntryContext, 3) : int(trSchedeEsame));
    SCmbRangeDt->setVisible(f.SCmbRangeDt);
    SCmbRangeDt->setCurrentIndex(0);
    SCmbRangeDt->setProperty("ultimo", 0);
    SpResGraphics->setFixedHeight(f.SpResGraphicsHeight);
    STimeLine->setVisible(f.STimeLine);
    PanelBars->show();
    // The chart's size follows the new layout before the pages and hot spots are measured.
    if (layout())
        layout()->activate();
    ImpostaPeriodo(SCmbRangeDt->currentIndex());
    CreaStatistiche();
    update();
}

void TFormRisultati::btModoStClick() {
    // Leaving the statistics returns to the exam view last chosen, kept in GrEsameMode.
    ImpostaModoRisultati(GrResultMode == rmStatistica ? GrEsameMode : rmStatistica);
}

void TFormRisultati::btModoStRightClick() {
    if (StatoDebug == 0)
        return;
    // From the exam mode this goes to the legacy one; from the legacy mode or the statistics it
    // goes to the exam mode. Storing the choice makes btModoStClick() come back to it.
    GrEsameMode = GrResultMode == rmEsame ? rmLegacy : rmEsame;
    ImpostaModoRisultati(GrEsameMode);
}

// True keeps the key from the focused component. Up and Down are handled on the press, so they
// repeat while held; Escape, Left and Right are swallowed here and handled on release.
bool TFormRisultati::tastoPremuto(int key) {
    if (PanelStorico->isVisible())
        return true; // the panel takes its keys on release
    if (key == Qt::Key_Up || key == Qt::Key_Down)
        return tastoRilasciato(key);
    return key == Qt::Key_Escape || key == Qt::Key_Left || key == Qt::Key_Right;
}

bool TFormRisultati::tastoRilasciato(int key) {
    if (PanelStorico->isVisible()) {
        PanelStorico->StoricoFormKeyUp(key);
        return true;
    }
    if (key == Qt::Key_Escape) {
        BtResultOk->click();
        return true;
    }
    const bool orizzontale = key == Qt::Key_Left || key == Qt::Key_Right;
    const bool verticale = key == Qt::Key_Up || key == Qt::Key_Down;
    if ((GrResultMode != rmStatistica && orizzontale) || (GrResultMode == rmEsame && verticale)) {
        AggiornaEtichetteGrafico();
        return true;
    }
    return false;
}

// The wheel is taken wherever the mouse is in the window, so it does not change a combo box by
// accident.
bool TFormRisultati::rotella(int delta, const QPoint& globalPos) {
    if (PanelStorico->isVisible())
        return PanelStorico->StoricoFormMouseWheel(delta, globalPos);
    MouseWheelGrafico(delta);
    return true;
}

// True swallows the hint event and false leaves it to Qt, which shows the tool tip as usual.
// Marked hints are shown here without their first character, for 2000 milliseconds.
bool TFormRisultati::suggerimento(QWidget* widget, const QPoint& globalPos) {
    // Without the option, and outside the register, the panels keep their hints to themselves.
    const bool abilitati = opzioneDisplay("PHintsEnabled") == QLatin1String("Abilitate") && finestraOpzioniVisibile();
    if (!abilitati)
        return true;
    const QString testo = widget->toolTip();
    if (!testo.startsWith(SegnoSuggerimento))
        return false;
    QToolTip::showText(globalPos, testo.mid(1), widget, QRect(), 2000);
    return true;
}

bool TFormRisultati::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    // The filter sees the events of the whole application. Other windows keep theirs, and so does
    // the open list of a combo box, which is a window of its own.
    if (!widget || widget->window() != this || !isVisible())
        return false;
    if (watched == HsLeft || watched == HsRight) {
        if (event->type() == QEvent::MouseButtonPress) {
            m_tagHs = watched == HsLeft ? 1 : 2;
            // Pans once at the press itself; the timer adds the repeats until the release sets the
            // tag back to 0.
            BtPanningClick(m_tagHs == 1);
            TimerHs->start();
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            TimerHs->stop();
            m_tagHs = 0;
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonDblClick && (watched == LbSkInGraph || watched == LbPanning)) {
        Chart_vTDblClick();
        return true;
    }
    switch (event->type()) {
    case QEvent::KeyPress:
        return tastoPremuto(static_cast<QKeyEvent*>(event)->key());
    case QEvent::KeyRelease:
        // A held key can send repeated releases. They are passed over, so that the action on
        // release happens once.
        return !static_cast<QKeyEvent*>(event)->isAutoRepeat() &&
               tastoRilasciato(static_cast<QKeyEvent*>(event)->key());
    case QEvent::Wheel: {
        auto* wheel = static_cast<QWheelEvent*>(event);
        return rotella(wheel->angleDelta().y(), wheel->globalPosition().toPoint());
    }
    case QEvent::ToolTip:
        return suggerimento(widget, static_cast<QHelpEvent*>(event)->globalPos());
    default:
        return false;
    }
}

void MostraRisultati(ClientDataSet* archivio, ClientDataSet* storico, int entryContext) {
    // A results window still alive goes first, so its event filter is gone before the new window
    // installs its own.
    delete liveForm<TFormRisultati>();
    const auto form = std::make_unique<TFormRisultati>();
    form->DataSetRisultati = archivio;
    form->StoricoRisultati = storico;
    form->EntryContext = entryContext;
    showModal(form.get());
}

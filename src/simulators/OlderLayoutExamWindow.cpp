/*
 * Runs the life that several exam windows share, while the derived window supplies its sheet,
 * question page and summary through the virtual methods. Showing goes from setVisible, which draws
 * a sheet, to showEvent, which lays the window out, starts the fade and starts the sheet. From
 * then on tick follows the countdown, and FineSchedaSim closes the sheet, then either goes on to
 * another automatic one or opens the result dialog. The creation methods must all have run before
 * any layout, text or showing, because the parts they make are used without a null check.
 */
#include "simulators/OlderLayoutExamWindow.h"

#include "core/DisplayState.h"
#include "core/Globals.h"
#include "core/Log.h"
#include "core/StudentSession.h"
#include "core/TextTable.h"
#include "engine/ExamAutoFill.h"
#include "engine/ExamResultDialog.h"
#include "quiz/SchedaEsameLook.h"
#include "shell/FormLogin.h"
#include "simulators/NavigatorWidget.h"
#include "simulators/SimulatorLook.h"
#include "widgets/CloseRequest.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

using simlook::bottoneFigura;
using simlook::etichetta;
using simlook::TestoVerde;

namespace {

// Used for the size without a login form and for the summary's buttons, whose panel starts at 648
// and so is 768 - 648 = 120 high.
constexpr int AltezzaFinestra = 768;

} // namespace

// Sets up the bare window only. No part is created here, so the derived window has to call the
// creation methods itself.
OlderLayoutExamWindow::OlderLayoutExamWindow(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {
    setWindowTitle(QStringLiteral("Simulazione esame"));
    setFocusPolicy(Qt::StrongFocus);
    setWindowOpacity(0); // invisible until faded in
    // The desktop's close is the key Enter: the summary from the page, and from the summary the end
    // of the sheet as far as the closing rule allows. A sheet being drawn takes no input.
    routeCloseRequests(this, [this] {
        if (isEnabled())
            tastoRiepilogo(Qt::Key_Return);
    });
}

// Defined here because the header only forward-declares ExamAutoFill, and the unique_ptr needs the
// complete type to delete it.
OlderLayoutExamWindow::~OlderLayoutExamWindow() = default;

void OlderLayoutExamWindow::creaIntestazione(const QString& nomeTempo, const QString& testoTempo) {
    const simlook::TIntestazione intestazione = simlook::creaIntestazione(this, nomeTempo, testoTempo);
    Label_cn = intestazione.didascaliaNome;
    EdNomeAll = intestazione.nome;
    LbAutoReplyNum = intestazione.risposteAutomatiche;
    LbTmpDisp = intestazione.didascaliaTempo;
    m_orologio = intestazione.tempo;
    // Sends the countdown's events through eventFilter, which picks out the double click.
    m_orologio->installEventFilter(this);
}

// Tabs and position buttons both report a position in the sheet, so one navigation call serves
// both: the third tab gives 21, and the third button in that group gives 23.
void OlderLayoutExamWindow::creaNavigatore() {
    SpNavigator = new NavigatorWidget(this);
    connect(SpNavigator, &NavigatorWidget::gruppoScelto, this, [this](int first) { NavigaDomSim(first); });
    connect(SpNavigator, &NavigatorWidget::posizioneScelta, this, [this](int q) { NavigaDomSim(q); });
}

void OlderLayoutExamWindow::creaNumeroEDomanda() {
    Lb_NumDomSim = etichetta(this, QStringLiteral("Lb_NumDomSim"), QString());
    Lb_NumDomSim->setAlignment(Qt::AlignCenter);
    ShaDomanda = new QFrame(this);
    ShaDomanda->setObjectName(QStringLiteral("ShaDomanda"));
    ShaDomanda->setStyleSheet(QStringLiteral("#ShaDomanda{border:2px solid #7d9470;background:white;}"));
}

// The arrows pass the current question minus or plus one without a range check; mostraNumero keeps
// this in range by hiding the arrow that would leave the sheet. The frame is returned rather than
// kept in a member, since disponiBordi needs it back from the caller.
QFrame* OlderLayoutExamWindow::creaBarraInferiore(const QString& nomeCornice) {
    BtIndietro = bottoneFigura(this, QStringLiteral("BtIndietro"), QStringLiteral("Indietro"), {56, 56});
    BtAvanti = bottoneFigura(this, QStringLiteral("BtAvanti"), QStringLiteral("Avanti"), {56, 56});
    connect(BtIndietro, &QPushButton::clicked, this, [this] { NavigaDomSim(indiceDomanda() - 1); });
    connect(BtAvanti, &QPushButton::clicked, this, [this] { NavigaDomSim(indiceDomanda() + 1); });
    Label_dp1 = etichetta(this, QStringLiteral("Label_dp1"), TestoVerde);
    Label_dp2 = etichetta(this, QStringLiteral("Label_dp2"), TestoVerde);
    Label_ds1 = etichetta(this, QStringLiteral("Label_ds1"), TestoVerde);
    Label_ds2 = etichetta(this, QStringLiteral("Label_ds2"), TestoVerde);
    auto* cornice = new QFrame(this);
    cornice->setObjectName(nomeCornice);
    cornice->setStyleSheet(QStringLiteral("#%1{border:2px solid #7d9470;border-radius:6px;}").arg(nomeCornice));
    Bt_FineSk = bottoneFigura(this, QStringLiteral("Bt_FineSk"), QStringLiteral("Riepilogo"), {56, 56});
    Label_rp = etichetta(this, QStringLiteral("Label_rp"), TestoVerde);
    connect(Bt_FineSk, &QPushButton::clicked, this, [this] { Bt_FineSkClick(); });
    return cornice;
}

void OlderLayoutExamWindow::creaPulsantiRiepilogo() {
    const simlook::TPulsantiRiepilogo pulsanti = simlook::creaPulsantiRiepilogo(this);
    SpBtRiepilogo = pulsanti.pannello;
    BtModifica = pulsanti.modifica;
    BtConferma = pulsanti.conferma;
    connect(BtModifica, &QPushButton::clicked, this, [this] { BtModificaClick(); });
    connect(BtConferma, &QPushButton::clicked, this, [this] { BtConfermaClick(); });
}

// Both timers are created stopped. This must run before the first showing, because showEvent and
// closeEvent use the fade timer and the auto-fill unchecked.
void OlderLayoutExamWindow::creaTimer(std::function<void(const QString&)> contatore) {
    m_timerScheda = new QTimer(this);
    m_timerScheda->setInterval(1000);
    connect(m_timerScheda, &QTimer::timeout, this, &OlderLayoutExamWindow::tick);
    TmFade = new QTimer(this);
    TmFade->setInterval(10);
    connect(TmFade, &QTimer::timeout, this, [this] { simlook::passoDissolvenza(this, TmFade, m_passoFade); });
    m_autoFill = std::make_unique<ExamAutoFill>(
        this, [this] { passoAutomatico(); }, std::move(contatore));
}

// A live login form gives both place and size, so the exam window lies exactly over it. Otherwise
// only the size is set, by screen mode. The width returned is the one really obtained, ready for
// disponiBordi.
int OlderLayoutExamWindow::dimensiona(TvtScreenMode mode) {
    if (liveForm<TFormLogin>())
        setGeometry(liveForm<TFormLogin>()->geometry());
    else
        resize(mode == smFilm ? 1366 : mode == smWide ? 1280 : 1024, AltezzaFinestra);
    return width();
}

// The countdown and the summary's buttons are measured from the right edge. At a width of 1024 the
// countdown spans 774 to 924 and the button panel 569 to 1024.
void OlderLayoutExamWindow::disponiBordi(int larghezza, QFrame* cornice) {
    simlook::disponiBarraInferiore(
        {BtAvanti, BtIndietro, Bt_FineSk, Label_ds1, Label_ds2, Label_dp1, Label_dp2, Label_rp, cornice}, larghezza);
    LbTmpDisp->move(larghezza - 290, 16);
    m_orologio->setGeometry(larghezza - 250, 36, 150, 44);
    // Down to the bottom edge: the buttons it covers do nothing while the summary shows.
    SpBtRiepilogo->setGeometry(larghezza - 455, 648, 455, AltezzaFinestra - 648);
}

// The language is read from the session at each call, so calling again after a change of language
// renews the words. The labels are then resized, as their width depends on the text.
void OlderLayoutExamWindow::impostaTestiComuni() {
    auto testo = [](Txt row) { return tableText(row, studentSession().IdLingua); };
    LbTmpDisp->setText(QLatin1Char(' ') + testo(Txt::TempoADisposizione).toUpper() + QLatin1Char(' '));
    Label_cn->setText(testo(Txt::CognomeNomeCandidato));
    Label_rp->setText(testo(Txt::RiepilogoScheda));
    Label_dp1->setText(testo(Txt::Domanda));
    Label_dp2->setText(testo(Txt::Precedente));
    Label_ds1->setText(testo(Txt::Domanda));
    Label_ds2->setText(testo(Txt::Successiva));
    BtModifica->setText(testo(Txt::RitornaAlleDomande));
    BtConferma->setText(testo(Txt::ChiudiEsame));
    for (QLabel* label : {LbTmpDisp, Label_cn, Label_rp, Label_dp1, Label_dp2, Label_ds1, Label_ds2})
        label->adjustSize();
}

void OlderLayoutExamWindow::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_sfondo);
    QWidget::paintEvent(event);
}

void OlderLayoutExamWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Going on would restart the sheet in progress.
    if (event->spontaneous())
        return;
    primaDiMostrare();
    WriteLog(QString(), 5, m_classeLog + QStringLiteral(".FormShow() > Show form simulazione esame ") + m_parolaLog);
    // Ends an automatic run left over from an earlier showing before the new sheet starts.
    m_autoFill->ferma();
    EdNomeAll->setText(m_hooks.nomeAllievo ? m_hooks.nomeAllievo()
                                           : studentSession().InfoCustomAllievo.Cogn_Allievo + QLatin1Char(' ') +
                                                 studentSession().InfoCustomAllievo.Nome_Allievo);
    primaDelLayout();
    ImpostaLayout(displayState().vtScreenMode);
    // The sheet, drawn before the showing, starts while the window fades in.
    m_passoFade = simlook::avviaDissolvenza(this, TmFade, m_passoFade);
    startSheet();
}

// Draws only on the passage from hidden to visible, so showing a window already on screen keeps
// its sheet. On a refusal the base method is not reached, and showEvent does not run.
void OlderLayoutExamWindow::setVisible(bool visible) {
    if (visible && !isVisible() && !drawSheet()) {
        schedaesame::leave(this, m_hooks);
        return;
    }
    QWidget::setVisible(visible);
}

// Needed because setVisible draws nothing while the window is already visible. Layout and fade are
// not repeated.
bool OlderLayoutExamWindow::StartNuovaSchedaSim() {
    if (!drawSheet()) {
        schedaesame::leave(this, m_hooks);
        return false;
    }
    startSheet();
    return true;
}

void OlderLayoutExamWindow::primaDelLayout() {
    if (SchedaEsameModel* scheda = schedaEsame())
        scheda->SkdfFromShowAut = 0;
}

bool OlderLayoutExamWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick && watched == m_orologio) {
        schedaesame::mostraDebugDaOrologio(schedaEsame(), event);
        // The double click is consumed whether or not the debug window opens.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void OlderLayoutExamWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // ActivationChange arrives on losing activation as well as on gaining it; only the gain is
    // passed to the login form.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && liveForm<TFormLogin>())
        liveForm<TFormLogin>()->WiewOperation(QString(), 0, 0);
}

// Question 1 hides the way back and question n the way on, so a sheet of one question shows
// neither. The casts give the mixed buttons and labels one type, which the braced list needs.
void OlderLayoutExamWindow::mostraNumero(int q, int n) {
    for (QWidget* w :
         {static_cast<QWidget*>(BtIndietro), static_cast<QWidget*>(Label_dp1), static_cast<QWidget*>(Label_dp2)})
        w->setVisible(q > 1);
    for (QWidget* w :
         {static_cast<QWidget*>(BtAvanti), static_cast<QWidget*>(Label_ds1), static_cast<QWidget*>(Label_ds2)})
        w->setVisible(q < n);
    Lb_NumDomSim->setText(QString::number(q));
}

void OlderLayoutExamWindow::coloraNumero(const TDomandaMostrata& shown) {
    Lb_NumDomSim->setStyleSheet(QStringLiteral("font:bold 18pt \"Arial\";color:%1;background:transparent;")
                                    .arg(schedaesame::coloreNumero(shown, QStringLiteral("#6a8068"))));
}

void OlderLayoutExamWindow::mostraRiepilogo(QWidget* pannello, bool terminabile) {
    BtConferma->setEnabled(terminabile);
    // The panel is raised first and the buttons after it, so that the buttons end on top.
    pannello->show();
    pannello->raise();
    SpBtRiepilogo->show();
    SpBtRiepilogo->raise();
}

// Returns true when the key was used, so a caller can pass other keys on. The desktop's close
// request also comes through here, as Return.
bool OlderLayoutExamWindow::tastoRiepilogo(int key) {
    const bool pagina = !riepilogoAperto();
    switch (key) {
    case Qt::Key_Escape:
        pagina ? Bt_FineSkClick() : BtModificaClick();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        pagina ? Bt_FineSkClick() : BtConfermaClick();
        return true;
    default:
        return false;
    }
}

void OlderLayoutExamWindow::fermaRispostaAutomatica() {
    m_autoFill->ferma();
}

bool OlderLayoutExamWindow::rispostaAutomaticaAttiva() const {
    return m_autoFill->attiva;
}

void OlderLayoutExamWindow::fermaAudio() {
    // The hook is optional; a window without one has no audio to stop here.
    if (m_hooks.fermaAudio)
        m_hooks.fermaAudio();
}

void OlderLayoutExamWindow::tick() {
    SchedaEsameModel* scheda = schedaEsame();
    if (!scheda)
        return;
    // The state before the tick is kept so that the end runs once, on the tick where time runs
    // out: false before and true after. That tick still writes its text; a later one would change
    // nothing.
    const bool eraScaduto = scheda->TempoScaduto;
    const QString text = scheda->tick();
    if (!eraScaduto)
        m_orologio->setText(text);
    if (eraScaduto || !scheda->TempoScaduto)
        return;
    // Stopped before the end is worked through, so no further tick can come in meanwhile. An open
    // summary is first left for the page.
    m_timerScheda->stop();
    if (riepilogoAperto())
        BtModificaClick();
    FineSchedaSim(true);
}

void OlderLayoutExamWindow::FineSchedaSim(bool Scaduto) {
    SchedaEsameModel* scheda = schedaEsame();
    // Both the countdown and the candidate can end a sheet; whichever comes second finds it
    // finished and does nothing.
    if (!scheda || scheda->schedaTerminata())
        return;
    primaDellaFine();
    const TEsitoScheda esito = scheda->TerminaSchedaEsame(Scaduto);
    dopoLaFine(esito);
    m_timerScheda->stop();
    // An automatic run skips the result dialog and goes straight to the next sheet. The auto-fill
    // restarts only if one was drawn, and on the sheet asked for anew after the draw. After a
    // refusal the window has already been left.
    if (m_autoFill->proseguiDopo(*scheda, esito)) {
        if (StartNuovaSchedaSim())
            m_autoFill->avvia(schedaEsame());
        return;
    }
    // The dialog of every exam window, centred on the screen: the window may stand anywhere.
    ::ComputaErrori(esito.errori, esito.esito,
                    schedaesame::azioniEsito(this, nullptr, scheda, m_hooks, [this] { StartNuovaSchedaSim(); }));
}

// Timers, auto-fill and audio stop before the derived window's own closing work, so nothing
// advances the sheet during it.
void OlderLayoutExamWindow::closeEvent(QCloseEvent* event) {
    m_timerScheda->stop();
    m_autoFill->ferma();
    TmFade->stop();
    fermaAudio();
    allaChiusura();
    // The close rule of every exam window: with the internal menu on, the login panels come back
    // and nothing greys the forms behind.
    schedaesame::dopoChiusura(m_hooks.correzioneVisibile && m_hooks.correzioneVisibile());
    // Back to invisible, as the constructor left it, so that a later showing can fade in again.
    setWindowOpacity(0);
    WriteLog(QString(), 5, m_classeLog + QStringLiteral(".FormShow() > Close form simulazione esame ") + m_parolaLog);
    QWidget::closeEvent(event);
}

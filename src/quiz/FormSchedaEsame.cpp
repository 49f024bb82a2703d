/*
 * Runs one exam sheet on screen: SchedaEsameModel holds the questions, answers and time, and this
 * window shows them and passes input on. collega must supply the model first; then setVisible
 * draws a sheet, showEvent starts it, and a one-second timer drives the countdown. Each answer
 * goes to the model, and VisualizzaDomandaEsame then redraws from what the model kept. Two pages
 * share the window, the question and the summary, and which of them is visible decides what Enter,
 * Escape and the close request do. Time running out, the confirm button and the auto-fill all end
 * in TerminaSchedaEsame.
 */
#include "quiz/FormSchedaEsame.h"

#include "core/Globals.h"
#include "core/Log.h"
#include "core/StudentSession.h"
#include "core/TextTable.h"
#include "engine/ExamAutoFill.h"
#include "engine/ExamResultDialog.h"
#include "engine/QuizSession.h"
#include "engine/Scoring.h"
#include "quiz/SchedaEsameLook.h"
#include "settings/Opzioni.h"
#include "shell/FormLogin.h"
#include "widgets/CloseRequest.h"
#include "widgets/PanelReflection.h"
#include "widgets/SmoothPanel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

using schedaesame::bottone;
using schedaesame::stileBottone;
using schedaesame::svuota;

namespace {

const QString Owner = QStringLiteral("TFormSchedaEsame");

// The sheet's own palette.
const QString ColoreCorrente = QStringLiteral("#f2b632"); // current question
const QString ColoreAzzurro = QStringLiteral("#cfe3f7");  // other questions, current group
const QString ColoreBianco = QStringLiteral("#ffffff");

} // namespace

TFormSchedaEsame::TFormSchedaEsame() : RegisteredForm() {
    setObjectName(QStringLiteral("FormSchedaEsame"));
    setWindowTitle(QStringLiteral("Simulazione esame"));
    setStyleSheet(QStringLiteral("TFormSchedaEsame{background:#eef3f8;}"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    // The pages come first: the event filters and the auto-fill callback below use labels that
    // these two calls create.
    creaPaginaDomanda();
    creaRiepilogo();
    // Both pages sit in the same grid cell, so the window changes page by hiding one and showing
    // the other.
    grid->addWidget(m_paginaDomanda, 0, 0);
    grid->addWidget(SpRiepilogo, 0, 0);
    SpRiepilogo->hide();

    TimerSim = new QTimer(this);
    TimerSim->setInterval(1000);
    connect(TimerSim, &QTimer::timeout, this, &TFormSchedaEsame::TimerSimTimer);
    TmFade = new QTimer(this);
    TmFade->setInterval(10);
    connect(TmFade, &QTimer::timeout, this, &TFormSchedaEsame::TmFadeTimer);
    // Plain labels have no click signal, so the mouse events on them are caught in eventFilter.
    for (QLabel* label : {LbTimeSim, LbTimeRpl, LbQuiz})
        label->installEventFilter(this);
    // The auto-fill calls back twice: once for each step it wants taken, and once with the text to
    // show. An empty text hides the label.
    m_autoFill = std::make_unique<ExamAutoFill>(
        this, [this] { passoAutomatico(); },
        [this](const QString& testo) {
            m_lbAutoReplyNum->setText(testo);
            m_lbAutoReplyNum->setVisible(!testo.isEmpty());
        });
    // The desktop's close is the key Enter: "Riepilogo" from the question, "TERMINA ESAME" from
    // the summary as far as the closing rule allows.
    routeCloseRequests(this, [this] {
        // Before collega there is no model, and the request then runs neither handler.
        if (m_model)
            riepilogoAperto() ? BtConfermaClick() : Bt_FineSkClick();
    });
    publishForm();
}

TFormSchedaEsame::~TFormSchedaEsame() = default;

// Must run before the window is shown. A second call destroys the earlier model, so a pointer
// taken from modello() before it is no longer valid.
void TFormSchedaEsame::collega(const TServiziEsame& servizi, THooksSchedaEsame hooks) {
    m_model = std::make_unique<SchedaEsameModel>(servizi);
    m_hooks = std::move(hooks);
}

// Returns -1 while no model is linked, without touching any store.
int TFormSchedaEsame::StoreSchedaEsame(TReadWrite Mode, int TotErroriSk) {
    return m_model ? m_model->StoreSchedaEsame(Mode, TotErroriSk) : -1;
}

void TFormSchedaEsame::SetDomBookFlag(int AIndice, bool AValue) {
    if (m_model)
        m_model->SetDomBookFlag(AIndice, AValue);
}

void TFormSchedaEsame::fermaRispostaAutomatica() {
    m_autoFill->ferma();
}

// One step of the auto-fill: answer one more question and redraw, or end the sheet when
// altraRisposta says there is none left. Opening the summary stops the ticks, since an answer
// given there would change the sheet behind the rows on show.
void TFormSchedaEsame::passoAutomatico() {
    if (!m_autoFill->attiva || riepilogoAperto()) {
        m_autoFill->fermaTick();
        return;
    }
    if (m_autoFill->altraRisposta(m_model->NumDomXSkd_Sim)) {
        // Shift is read at each step, so pressing or releasing it during a run affects the next
        // answer.
        m_model->BtVeroFalsoClick(m_model->svoltaAutomatica(QApplication::keyboardModifiers() & Qt::ShiftModifier),
                                  true);
        VisualizzaDomandaEsame(m_model->IndiceDomSim);
        return;
    }
    // Stopped before the sheet ends: TerminaSchedaEsame can draw the next sheet and call avvia for
    // it, and stopping the ticks afterwards would come on top of that new run.
    m_autoFill->fermaTick();
    TerminaSchedaEsame(false);
}

void TFormSchedaEsame::showEvent(QShowEvent* event) {
    RegisteredForm::showEvent(event);
    // Spontaneous events come from the window system, for example on restoring a minimised window.
    // Going on here would put the running sheet back to its first question.
    if (event->spontaneous())
        return;
    WriteLog(QString(), 5, Owner + QStringLiteral(".FormShow() > Show form simulazione esame AB"));
    // Has to precede startSheet: it sets the figure box that DisplayFigSim scales to, and it
    // clears the figure.
    ImpostaLayout();
    // The sheet, drawn before the showing, starts while the window fades in.
    if (Opzioni.Param_EDisplay.GetParameter(QStringLiteral("PImgsFormsFade")) == QLatin1String("Abilitata")) {
        const bool minime =
            Opzioni.Param_EDisplay.GetParameter(QStringLiteral("PGraphPerform")) == QLatin1String("Minime");
        // The step is added every 10 ms: 15/255 reaches full opacity in about 17 ticks, 8/255 in
        // about 32.
        m_passoFade = (minime ? 15 : 8) / 255.0;
        setWindowOpacity(0);
        TmFade->start();
    } else {
        setWindowOpacity(1);
    }
    startSheet();
}

void TFormSchedaEsame::setVisible(bool visible) {
    // The order of the tests matters: drawSheet runs only when a hidden window is about to appear,
    // so a second show() on a visible window does not replace the sheet in progress.
    if (visible && !isVisible() && !drawSheet()) {
        schedaesame::leave(this, m_hooks);
        return;
    }
    RegisteredForm::setVisible(visible);
}

void TFormSchedaEsame::TmFadeTimer() {
    // The cap makes the last value exactly 1.0, which is what the stop test below relies on.
    const double alpha = qMin(1.0, windowOpacity() + m_passoFade);
    setWindowOpacity(alpha);
    if (alpha >= 1.0)
        TmFade->stop();
}

void TFormSchedaEsame::changeEvent(QEvent* event) {
    RegisteredForm::changeEvent(event);
    // ActivationChange is sent on losing activation as well, hence the isActiveWindow test.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && liveForm<TFormLogin>())
        liveForm<TFormLogin>()->WiewOperation(QString(), 0, 0);
}

// A double click on either clock is consumed here. A release on the question text only starts its
// audio and then goes on to the base class. That audio uses LinguaTxtDom, while the Audio button
// uses LinguaCommnt.
bool TFormSchedaEsame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick && (watched == LbTimeSim || watched == LbTimeRpl)) {
        schedaesame::mostraDebugDaOrologio(m_model.get(), event);
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease && watched == LbQuiz)
        suonaDomanda(studentSession().InfoCustomAllievo.LinguaTxtDom);
    return RegisteredForm::eventFilter(watched, event);
}

// For a window that is already on screen: no showEvent follows, so the sheet is started here
// directly.
bool TFormSchedaEsame::AvviaSchedaEsame() {
    if (!drawSheet()) {
        schedaesame::leave(this, m_hooks);
        return false;
    }
    startSheet();
    return true;
}

bool TFormSchedaEsame::drawSheet() {
    if (!m_model) {
        WriteLog(QString(), 2, Owner + QStringLiteral(".AvviaSchedaEsame() > Servizi d'esame non collegati"));
        return false;
    }
    // The draw lets no event through: input comes to the new sheet only once it is complete.
    return m_model->AvviaSchedaEsame();
}

// Expects drawSheet to have succeeded. SettaTestiScheda goes before the first question because
// both write Lb_NumDomSim, and the clocks are filled before the timer starts so that they don't
// show the previous sheet's time for a second.
void TFormSchedaEsame::startSheet() {
    SpRiepilogo->hide();
    m_paginaDomanda->show();
    SettaTestiScheda();
    VisualizzaDomandaEsame(1);
    LbTimeSim->setText(m_model->testoCountdown());
    LbTimeRpl->setText(LbTimeSim->text());
    TimerSim->start();
}

void TFormSchedaEsame::VisualizzaDomandaEsame(int NumDomanda) {
    fermaAudio();
    // The number the model returns is the one used from here on, not the one asked for.
    const int q = m_model->VisualizzaDomandaEsame(NumDomanda);
    const int n = m_model->NumDomXSkd_Sim;
    // These states are also the range check for moving: the arrow buttons and keys pass the index
    // plus or minus 1 untested. With 30 questions, question 1 disables back and question 30
    // disables forward.
    BtIndietro->setEnabled(q > 1);
    BtAvanti->setEnabled(q < n);
    Lb_NumDomSim->setText(tableText(Txt::Domanda, studentSession().IdLingua) + QLatin1Char(' ') + QString::number(q) +
                          tableText(Txt::Di, studentSession().IdLingua) + QString::number(n));
    schedaesame::mostraSvolta(BtVero, BtFalso, m_model->svolta(q));
    aggiornaNavigatore();

    const TDomandaMostrata shown = m_model->LetturaDomandaDaDb();
    Lb_NumDomSim->setStyleSheet(
        QStringLiteral("font:bold 20px;color:%1;").arg(schedaesame::coloreNumero(shown, QStringLiteral("#000000"))));
    if (shown.inMaster) {
        // Drops leading control characters and spaces: for two line breaks and two spaces before
        // the text, the match is at index 4 and the text starts there. With no match the index is
        // -1, and mid(-1) returns the whole string.
        LbQuiz->setText(shown.testo.mid(shown.testo.indexOf(QRegularExpression(QStringLiteral("[^\\x00- ]")))));
        DisplayFigSim(shown.figura);
    }
    MostraSegnalibro(q);
    // Autoplay is held back only when both conditions hold: with n at 30, ContaSimEsame() is 29 or
    // more and the question shown already has an answer.
    if (Opzioni.Param_EBase.GetParameter(QStringLiteral("PAutoAudioPlaySimEs")) == QLatin1String("Abilitata") &&
        !(m_model->ContaSimEsame() >= n - 1 && m_model->risposta(q)))
        suonaDomanda(studentSession().InfoCustomAllievo.LinguaCommnt);
}

// Rebuilds both rows of buttons from the model at each redraw, so no button state has to be kept
// in step with the answers.
void TFormSchedaEsame::aggiornaNavigatore() {
    const int q = m_model->IndiceDomSim;
    const int gruppo = m_model->gruppoDi(q);
    const bool perUnita =
        Opzioni.Param_EBase.GetParameter(QStringLiteral("PNavigaRispostaPerUnita")) == QLatin1String("Abilitata");
    svuota(PnSingleAsk->layout());
    // Groups count from 0 and questions from 1: if NumSingleAsk were 10, group 2 would start at
    // question 21. The loop's second condition cuts a last group that is not full.
    const int first = gruppo * SchedaEsameModel::NumSingleAsk + 1;
    for (int d = first; d < first + SchedaEsameModel::NumSingleAsk && d <= m_model->NumDomXSkd_Sim; ++d) {
        QPushButton* b = bottone(PnSingleAsk, QStringLiteral("PnChecks%1").arg(d), QString::number(d));
        b->setMinimumHeight(38);
        b->setStyleSheet(stileBottone(d == q ? ColoreCorrente : ColoreAzzurro, m_model->risposta(d)));
        // Without this setting the single buttons only show state, while the group buttons below
        // stay clickable.
        if (perUnita)
            connect(b, &QPushButton::clicked, this, [this, d] { VisualizzaDomandaEsame(d); });
        PnSingleAsk->layout()->addWidget(b);
    }
    svuota(PnGroupAsk->layout());
    for (int g = 0; g < m_model->NumGroupsAsk; ++g) {
        const int from = g * SchedaEsameModel::NumSingleAsk + 1;
        QPushButton* b = bottone(PnGroupAsk, QStringLiteral("PnGroup%1").arg(g + 1),
                                 QStringLiteral("%1-%2").arg(from).arg(from + SchedaEsameModel::NumSingleAsk - 1));
        b->setMinimumHeight(34);
        b->setStyleSheet(stileBottone(g == gruppo ? ColoreAzzurro : ColoreBianco, m_model->gruppoCompleto(g)));
        connect(b, &QPushButton::clicked, this, [this, from] { VisualizzaDomandaEsame(from); });
        PnGroupAsk->layout()->addWidget(b);
    }
}

void TFormSchedaEsame::DisplayFigSim(const QString& Figura) {
    // A null image clears the label; otherwise the previous question's figure would stay beside
    // the new text.
    const QImage image = schedaesame::figuraEsame(Figura, {FigMaxWidth, FigMaxHeight}, Owner);
    if (image.isNull())
        JPGfigura->clear();
    else
        JPGfigura->setPixmap(QPixmap::fromImage(image));
}

// Answers given by hand all pass here, from the buttons and from the keys V, F and G. V and F also
// arrive while the summary is open, where they are ignored.
void TFormSchedaEsame::rispondi(const QString& svolta) {
    if (!m_model || riepilogoAperto())
        return;
    // A dropped click still redraws, so the buttons show the answer kept.
    m_model->BtVeroFalsoClick(svolta);
    VisualizzaDomandaEsame(m_model->IndiceDomSim);
}

void TFormSchedaEsame::TimerSimTimer() {
    const QString text = m_model->tick();
    LbTimeSim->setText(text);
    LbTimeRpl->setText(text);
    if (!m_model->TempoScaduto)
        return;
    // Stopped before the ending is handled: that call may start a new sheet and its countdown,
    // which a later stop would halt.
    TimerSim->stop();
    if (riepilogoAperto())
        BtModificaClick();
    TerminaSchedaEsame(true);
}

// isVisible also depends on the window, so this is false while the form itself is hidden,
// whichever page was shown last.
bool TFormSchedaEsame::riepilogoAperto() const {
    return SpRiepilogo->isVisible();
}

// The countdown keeps running behind the summary. The rows are loaded again at each opening, so
// they carry the latest answers and flags.
void TFormSchedaEsame::Bt_FineSkClick() {
    fermaAudio();
    CaricaRiepilogo();
    BtConferma->setEnabled(m_model->terminaAbilitato());
    m_paginaDomanda->hide();
    SpRiepilogo->show();
}

void TFormSchedaEsame::BtModificaClick() {
    SpRiepilogo->hide();
    m_paginaDomanda->show();
    // Flags can be switched in the summary's rows, so the star is read again. The answers need no
    // redraw, as rispondi refuses them while the summary is open.
    MostraSegnalibro(m_model->IndiceDomSim);
}

// Enter on the page confirms even while the button is disabled; the end is refused all the same.
void TFormSchedaEsame::BtConfermaClick() {
    if (!m_model->terminaAbilitato())
        return;
    TerminaSchedaEsame(false);
}

void TFormSchedaEsame::TerminaSchedaEsame(bool PerTempo) {
    TimerSim->stop();
    if (riepilogoAperto())
        BtModificaClick();
    // A sheet is closed and scored once: a further call for a sheet already ended stops here.
    if (m_model->schedaTerminata())
        return;
    const TEsitoScheda esito = m_model->TerminaSchedaEsame(PerTempo);
    // When the auto-fill goes on to another sheet, the result step is skipped. It is started again
    // only if a sheet could be drawn; if not, AvviaSchedaEsame has already left the window.
    if (m_autoFill->proseguiDopo(*m_model, esito)) {
        if (AvviaSchedaEsame())
            m_autoFill->avvia(m_model.get());
        return;
    }
    ::ComputaErrori(esito.errori, esito.esito,
                    schedaesame::azioniEsito(this, this, m_model.get(), m_hooks, [this] { AvviaSchedaEsame(); }));
}

// Timers go on running in a hidden window, so the countdown, auto-fill and fade are stopped here.
// The opacity left at 0 is brought back by the next showEvent, by fade or at once.
void TFormSchedaEsame::closeEvent(QCloseEvent* event) {
    TimerSim->stop();
    m_autoFill->ferma();
    TmFade->stop();
    fermaAudio();
    schedaesame::dopoChiusura(m_hooks.correzioneVisibile && m_hooks.correzioneVisibile());
    setWindowOpacity(0);
    WriteLog(QString(), 5, Owner + QStringLiteral(".FormShow() > Close form simulazione esame AB"));
    RegisteredForm::closeEvent(event);
}

void TFormSchedaEsame::fermaAudio() {
    if (m_hooks.fermaAudio)
        m_hooks.fermaAudio();
}

void TFormSchedaEsame::suonaDomanda(TLinguaggioId lingua) {
    suonaDomandaEsame(m_model.get(), m_hooks, lingua);
}

// Up and Down scroll the summary and follow the enabled state of BtUp and BtDown, which scorri
// keeps up to date. Held keys are ignored, so one press is one step.
void TFormSchedaEsame::keyPressEvent(QKeyEvent* event) {
    if (!m_model || event->isAutoRepeat())
        return;
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (riepilogoAperto()) {
            QPushButton* button = event->key() == Qt::Key_Down ? BtDown : BtUp;
            if (button->isEnabled())
                scorri(event->key() == Qt::Key_Down);
        }
        break;
    case Qt::Key_G:
        // Debug: the current question answered right.
        if (StatoDebug == 2 && !riepilogoAperto())
            rispondi(m_model->svoltaGiusta());
        break;
    default:
        RegisteredForm::keyPressEvent(event);
    }
}

// Most keys act on release, and auto-repeat is filtered out, so a held key answers or moves once.
void TFormSchedaEsame::keyReleaseEvent(QKeyEvent* event) {
    if (!m_model || event->isAutoRepeat())
        return;
    switch (event->key()) {
    case Qt::Key_V:
        rispondi(QStringLiteral("V"));
        break;
    case Qt::Key_F:
        rispondi(QStringLiteral("F"));
        break;
    case Qt::Key_Right:
        // The button's enabled state keeps the index inside the sheet.
        if (!riepilogoAperto() && BtAvanti->isEnabled())
            VisualizzaDomandaEsame(m_model->IndiceDomSim + 1);
        break;
    case Qt::Key_Left:
        if (!riepilogoAperto() && BtIndietro->isEnabled())
            VisualizzaDomandaEsame(m_model->IndiceDomSim - 1);
        break;
    case Qt::Key_Escape:
        // Escape toggles between the pages, whereas Enter goes forward: from the question to the
        // summary, and from there to the end of the exam.
        riepilogoAperto() ? BtModificaClick() : Bt_FineSkClick();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        riepilogoAperto() ? BtConfermaClick() : Bt_FineSkClick();
        break;
    case Qt::Key_M:
        if (riepilogoAperto())
            BtModificaClick();
        break;
    case Qt::Key_A:
        if (StatoDebug == 2)
            m_autoFill->commuta(m_model.get());
        break;
    case Qt::Key_D:
        suonaDomanda(studentSession().InfoCustomAllievo.LinguaTxtDom);
        break;
    case Qt::Key_X:
        if (StatoDebug == 2)
            schedaesame::mostraDebug(m_model.get(), true);
        break;
    default:
        RegisteredForm::keyReleaseEvent(event);
    }
}

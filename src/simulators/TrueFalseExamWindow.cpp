/*
 * Runs a page that shows one true/false statement at a time, with SchedaEsameModel holding the
 * sheet and the widgets only reflecting it. The mouse, the V and F keys and the auto-fill all set
 * the two answer buttons first and then go through BtVeroFalsoClick, which reads the answer back
 * from them. NavigaDomSim then redraws the page from the model's position. Derived windows supply
 * the text widget, the audio and the summary, and they decide through tastiAttivi and inCorso when
 * input counts. The model must exist before navigation or answering starts.
 */
#include "simulators/TrueFalseExamWindow.h"

#include "core/Globals.h"
#include "core/StudentSession.h"
#include "core/TextTable.h"
#include "engine/ExamAutoFill.h"
#include "quiz/SchedaEsameLook.h"
#include "settings/Opzioni.h"
#include "simulators/FourRowSummary.h"
#include "simulators/NavigatorWidget.h"
#include "simulators/SimulatorLook.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

using simlook::bottoneFigura;
using simlook::etichetta;
using simlook::TestoVerde;

TrueFalseExamWindow::TrueFalseExamWindow(QWidget* parent, Qt::WindowFlags flags)
    : OlderLayoutExamWindow(parent, flags) {}

TrueFalseExamWindow::~TrueFalseExamWindow() = default;

int TrueFalseExamWindow::indiceDomanda() const {
    return m_model->IndiceDomSim;
}

void TrueFalseExamWindow::creaPagina(const QString& nomeTempo, const QString& testoTempo,
                                     const std::function<QWidget*()>& creaTesto) {
    creaIntestazione(nomeTempo, testoTempo);
    creaNavigatore();

    JPGfigura = new QLabel(this);
    JPGfigura->setObjectName(QStringLiteral("JPGfigura"));
    JPGfigura->setAlignment(Qt::AlignCenter);
    JfLabel_nd = etichetta(this, QStringLiteral("JfLabel_nd"), TestoVerde);
    creaNumeroEDomanda();
    QWidget* testo = creaTesto();
    // A scroll area's text takes the mouse in its viewport.
    auto* area = qobject_cast<QAbstractScrollArea*>(testo);
    m_testoCliccato = area ? static_cast<QObject*>(area->viewport()) : testo;
    m_testoCliccato->installEventFilter(this);
    MemoLingua = new QLabel(this);
    MemoLingua->setObjectName(QStringLiteral("MemoLingua"));
    MemoLingua->setWordWrap(true);
    MemoLingua->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    MemoLingua->setStyleSheet(QStringLiteral("color:#4f5f48;background:transparent;font:italic 12pt \"Arial\";"));
    MemoLingua->installEventFilter(this);
    BtAudio = bottoneFigura(this, QStringLiteral("BtAudio"), QStringLiteral("Audio"), {32, 32});
    JfLabel_Au = etichetta(this, QStringLiteral("JfLabel_Au"), TestoVerde);
    connect(BtAudio, &QPushButton::clicked, this, [this] { BtAudioClick(); });

    const simlook::TRisposte risposte = simlook::creaRisposte(this);
    BtVero = risposte.vero;
    BtFalso = risposte.falso;
    JfLabel_v = risposte.etichettaVero;
    JfLabel_f = risposte.etichettaFalso;
    for (QPushButton* button : {BtVero, BtFalso})
        connect(button, &QPushButton::clicked, this, [this] { BtVeroFalsoClick(); });

    Shape1 = creaBarraInferiore(QStringLiteral("Shape1"));
}

bool TrueFalseExamWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease && (watched == m_testoCliccato || watched == MemoLingua))
        MemoDomClick();
    // The event is passed on even after MemoDomClick has run, so the base class still sees clicks
    // on the text.
    return OlderLayoutExamWindow::eventFilter(watched, event);
}

void TrueFalseExamWindow::disponiPagina(TvtScreenMode mode, int larghezza, QWidget* testo, QRect rettangolo,
                                        QMargins cornice) {
    simlook::disponiPaginaDomanda({SpNavigator, JPGfigura, testo, MemoLingua, ShaDomanda, BtVero, BtFalso, JfLabel_v,
                                   JfLabel_f, BtAudio, JfLabel_Au, Lb_NumDomSim, JfLabel_nd},
                                  mode, larghezza, rettangolo, cornice);
}

void TrueFalseExamWindow::azzeraPagina(bool audio) {
    BtAudio->setVisible(audio);
    JfLabel_Au->setVisible(audio);
    JPGfigura->clear();
}

void TrueFalseExamWindow::impostaTestiPagina(const QStringList& daA) {
    auto testo = [](Txt row) { return tableText(row, studentSession().IdLingua); };
    JfLabel_Au->setText(testo(Txt::Audio));
    JfLabel_nd->setText(testo(Txt::DomandaNumero));
    JfLabel_v->setText(testo(Txt::Vero));
    JfLabel_f->setText(testo(Txt::Falso));
    impostaTestiComuni();
    SpNavigator->impostaTesti(testo(Txt::Domanda), daA);
    // These labels are sized by hand: after a change of language a longer caption would be cut off
    // at the old width.
    for (QLabel* label : {JfLabel_Au, JfLabel_nd, JfLabel_v, JfLabel_f})
        label->adjustSize();
}

void TrueFalseExamWindow::NavigaDomSim(int Index) {
    // Stopped before the model moves, so sound from the question being left does not run into the
    // next one, unless the window lets one audio span several positions.
    if (!audioSuPiuPosizioni())
        fermaAudio();
    // Everything below uses the position the model returns, not the requested Index; the arrow
    // keys pass IndiceDomSim plus or minus one without checking the range themselves.
    const int q = m_model->VisualizzaDomandaEsame(Index);
    const int n = m_model->NumDomXSkd_Sim;
    mostraNumero(q, n);
    schedaesame::mostraSvolta(BtVero, BtFalso, m_model->svolta(q));
    SpNavigator->mostra(q, [this](int d) { return m_model->risposta(d); });

    const TDomandaMostrata shown = m_model->LetturaDomandaDaDb();
    coloraNumero(shown);
    // When the question is not in the master archive the text area is not refreshed; only the
    // number, answer buttons and navigator have moved on.
    if (shown.inMaster)
        mostraTesto(shown);
    // With n = 30 the audio starts by itself while ContaSimEsame() is below 29; from 29 on it
    // starts only if the question shown has no answer, so going back over answered questions at
    // the end stays quiet.
    if (Opzioni.Param_EBase.GetParameter(QStringLiteral("PAutoAudioPlaySimEs")) == QLatin1String("Abilitata") &&
        (m_model->ContaSimEsame() < n - 1 || !m_model->risposta(q)))
        BtAudioClick();
}

void TrueFalseExamWindow::caricaRighe(FourRowSummary* lista, int primaRiga, int quante) {
    const QList<TRigaRiepilogo> rows = m_model->CaricaRiepilogo();
    QList<TRigaQuattro> righe;
    // Stops at the end of the sheet, so the last page may be short: 30 rows, primaRiga 28 and
    // quante 4 load two rows.
    for (int r = 0; r < quante && primaRiga + r < rows.size(); ++r) {
        const TRigaRiepilogo& row = rows[primaRiga + r];
        righe.append({row.numero, row.testoItaliano, simlook::figuraSegnale(row.figura), row.svolta});
    }
    lista->carica(righe);
}

void TrueFalseExamWindow::DisplayFigSim(const QString& Figura) {
    // The picture is made for the label's present size, so the label must be laid out before a
    // figure is shown. A null image hides the label and drops the previous question's figure.
    const QImage image = schedaesame::figuraEsame(Figura, JPGfigura->size(), m_classeFigura);
    JPGfigura->setVisible(!image.isNull());
    if (image.isNull())
        JPGfigura->clear();
    else
        JPGfigura->setPixmap(QPixmap::fromImage(image));
}

// Records what the two answer buttons show for the question on screen.
void TrueFalseExamWindow::BtVeroFalsoClick(bool automatica) {
    if (!tastiAttivi() || !inCorso())
        return;
    // With neither button checked the answer is the empty string, and that too is handed to the
    // model.
    const QString svolta = BtVero->isChecked()    ? QStringLiteral("V")
                           : BtFalso->isChecked() ? QStringLiteral("F")
                                                  : QString();
    schedaesame::mostraSvolta(BtVero, BtFalso, svolta);
    // A mismatch leaves everything as it is on screen; the answer stays in the sheet only.
    if (m_model->BtVeroFalsoClick(svolta, automatica) == TEsitoRisposta::Incongruente)
        return;
    // Navigating to the model's own position redraws the navigator marks and the number with the
    // new answer; it can also start the automatic audio.
    NavigaDomSim(m_model->IndiceDomSim);
}

// Only changes what the buttons show. Nothing reaches the model until the key is released and
// BtVeroFalsoClick reads them.
void TrueFalseExamWindow::premi(QPushButton* button) {
    button->setChecked(true);
    (button == BtVero ? BtFalso : BtVero)->setChecked(false);
    button->repaint();
}

void TrueFalseExamWindow::keyPressEvent(QKeyEvent* event) {
    // Auto-repeat is dropped here and on release, so a key held down counts as one press and one
    // answer.
    if (!tastiAttivi() || event->isAutoRepeat())
        return;
    const bool pagina = !riepilogoAperto();
    switch (event->key()) {
    case Qt::Key_V:
        // Shown pressed at once, recorded on release.
        if (pagina)
            premi(BtVero);
        break;
    case Qt::Key_F:
        if (pagina)
            premi(BtFalso);
        break;
    case Qt::Key_G:
        // Debug: the question on screen answered right.
        if (pagina && StatoDebug == 2) {
            // The right answer is put on the buttons first because BtVeroFalsoClick takes it from
            // there.
            schedaesame::mostraSvolta(BtVero, BtFalso, m_model->svoltaGiusta());
            BtVeroFalsoClick();
        }
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void TrueFalseExamWindow::keyReleaseEvent(QKeyEvent* event) {
    if (!tastiAttivi() || event->isAutoRepeat())
        return;
    const bool pagina = !riepilogoAperto();
    switch (event->key()) {
    case Qt::Key_V:
    case Qt::Key_F:
        if (pagina)
            BtVeroFalsoClick();
        break;
    case Qt::Key_M:
        BtModificaClick();
        break;
    case Qt::Key_Right:
        // The visibility of the button decides whether the key may move, so keyboard and mouse
        // share the same limits.
        if (BtAvanti->isVisible())
            NavigaDomSim(m_model->IndiceDomSim + 1);
        break;
    case Qt::Key_Left:
        if (BtIndietro->isVisible())
            NavigaDomSim(m_model->IndiceDomSim - 1);
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        scorriRiepilogo(event->key() == Qt::Key_Down);
        break;
    case Qt::Key_A:
        if (StatoDebug == 2)
            m_autoFill->commuta(m_model.get());
        break;
    case Qt::Key_D:
        MemoDomClick();
        break;
    case Qt::Key_X:
        if (StatoDebug == 2)
            schedaesame::mostraDebug(m_model.get(), true);
        break;
    default:
        if (!tastoRiepilogo(event->key()))
            QWidget::keyReleaseEvent(event);
    }
}

// One step of the filling: N + 1 answers, then the sheet is handed in as the closing rule allows;
// a sheet the rule keeps open is answered again.
void TrueFalseExamWindow::passoAutomatico() {
    // The tick ends itself once filling is switched off or the sheet is no longer running.
    if (!m_autoFill->attiva || !inCorso()) {
        m_autoFill->fermaTick();
        return;
    }
    if (m_autoFill->altraRisposta(m_model->NumDomXSkd_Sim)) {
        // Shift is read at each step, so pressing or releasing it during a run affects the answers
        // that follow.
        const bool soloGiuste = QApplication::keyboardModifiers() & Qt::ShiftModifier;
        schedaesame::mostraSvolta(BtVero, BtFalso, m_model->svoltaAutomatica(soloGiuste));
        BtVeroFalsoClick(true);
        return;
    }
    // Reset before the closing rule is asked, so that a refusal leaves the next tick free to begin
    // another round of answers.
    m_autoFill->ricominciaRisposte();
    if (m_model->terminaAbilitato()) {
        // The tick stops before the hand-in, so no further answer is attempted while the sheet is
        // closing.
        m_autoFill->fermaTick();
        consegnaAutomatica();
    }
}

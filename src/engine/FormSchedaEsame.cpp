/*
 * Runs a simulated exam sheet in one window, with a question page, a summary page in the same
 * place and a countdown. The window owns widgets and timers, while SchedaEsameModel holds answers,
 * bookmarks and time: input goes to the model and the page is redrawn from it. collega must supply
 * the model before the window shows, because showEvent starts a sheet at once. Confirming the
 * summary, running out of time and the automatic run all end in TerminaSchedaEsame, after which
 * ComputaErrori offers correction, new sheet, results or exit.
 */
#include "engine/FormSchedaEsame.h"

#include "engine/QuizSession.h"
#include "engine/Scoring.h"
#include "platform/PathMap.h"
#include "shell/FormBlend.h"
#include "shell/FormLogin.h"
#include "shell/FrmDebug.h"
#include "shell/Globals.h"
#include "shell/Log.h"
#include "shell/Opzioni.h"
#include "shell/TextTable.h"
#include "shell/TrkTools.h"
#include "widgets/MessageDialog.h"
#include "widgets/PanelReflection.h"
#include "widgets/SmoothPanel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

TFormSchedaEsame* FormSchedaEsame = nullptr;

namespace {

const QString Owner = QStringLiteral("TFormSchedaEsame");

// Results of the result dialog's buttons.
enum RisultatoDialogo { DlgCorrezione = 1, DlgUscita = 2, DlgNuova = 4, DlgRisultati = 5 };

// The sheet's own palette.
const QString ColoreCorrente = QStringLiteral("#f2b632"); // current question
const QString ColoreAzzurro = QStringLiteral("#cfe3f7");  // other questions, current group
const QString ColoreBianco = QStringLiteral("#ffffff");

// The background tells where a button stands in the navigator and the thick lower border whether
// it is answered, so both can show at once.
QString stileBottone(const QString& fondo, bool risposto) {
    return QStringLiteral("QPushButton{background:%1;border:1px solid #8a9bb0;font:bold 13px;%2}")
        .arg(fondo, risposto ? QStringLiteral("border-bottom:4px solid #1d5fa6;") : QString());
}

QPushButton* bottone(QWidget* parent, const QString& name, const QString& text) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    // A button with the focus would take keys such as Enter and the arrows before the window's
    // keyPressEvent and keyReleaseEvent see them.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QLabel* etichetta(QWidget* parent, const QString& name, const QString& text = QString()) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

// takeAt hands over the layout item but does not delete its widget, so both are deleted here. A
// stretch has no widget, and deleting null does nothing.
void svuota(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

// The figure fitted into the box keeping its proportions.
QSize adattaFigura(QSize image, int boxWidth, int boxHeight) {
    if (image.height() <= 0 || image.width() <= 0)
        return {};
    // Full box height is tried first, and the width rules when that is too wide. In a 200x200 box
    // a 400x200 image would become 400 wide, so it is fitted to 200x100. Smaller images are
    // enlarged: 50x50 becomes 200x200. The 64-bit product keeps large sizes from overflowing.
    if (qint64(boxHeight) * image.width() / image.height() > boxWidth)
        return {boxWidth, int(qint64(boxWidth) * image.height() / image.width())};
    return {int(qint64(boxHeight) * image.width() / image.height()), boxHeight};
}

QImage caricaFigura(const QString& file, QSize box) {
    QImageReader reader(file);
    QImage image = reader.read();
    if (image.isNull())
        return {};
    const QSize size = adattaFigura(image.size(), box.width(), box.height());
    // A very thin image can round to nothing: 1x1000 in a 200x200 box gives a width of 0. It then
    // counts as unreadable, like a file that cannot be decoded.
    if (size.isEmpty())
        return {};
    QImage fitted(size, QImage::Format_RGB888);
    TrkToolsDisplay::SmoothResize(image.convertToFormat(QImage::Format_RGB888), fitted);
    return fitted;
}

} // namespace

TFormSchedaEsame::TFormSchedaEsame() : TGlobalForm(FormSchedaEsame) {
    setObjectName(QStringLiteral("FormSchedaEsame"));
    setWindowTitle(QStringLiteral("Simulazione esame"));
    setStyleSheet(QStringLiteral("TFormSchedaEsame{background:#eef3f8;}"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    creaPaginaDomanda();
    creaRiepilogo();
    grid->addWidget(m_paginaDomanda, 0, 0);
    // Both pages share one grid cell, so whoever shows one of them must hide the other.
    grid->addWidget(SpRiepilogo, 0, 0);
    SpRiepilogo->hide();

    TimerSim = new QTimer(this);
    TimerSim->setInterval(1000);
    connect(TimerSim, &QTimer::timeout, this, &TFormSchedaEsame::TimerSimTimer);
    TmFade = new QTimer(this);
    TmFade->setInterval(10);
    connect(TmFade, &QTimer::timeout, this, &TFormSchedaEsame::TmFadeTimer);
    // Labels send no click signal, so eventFilter watches their mouse events instead.
    for (QLabel* label : {LbTimeSim, LbTimeRpl, LbQuiz})
        label->installEventFilter(this);
    // One answer per tick, so a long run of sheets never deepens the stack.
    m_autoReply = new QTimer(this);
    m_autoReply->setInterval(10);
    connect(m_autoReply, &QTimer::timeout, this, &TFormSchedaEsame::passoAutomatico);
}

TFormSchedaEsame::~TFormSchedaEsame() = default;

void TFormSchedaEsame::creaPaginaDomanda() {
    m_paginaDomanda = new QWidget(this);
    auto* page = new QVBoxLayout(m_paginaDomanda);
    page->setContentsMargins(12, 8, 12, 8);

    auto* head = new QHBoxLayout;
    auto* candidate = new QVBoxLayout;
    m_lbName = etichetta(m_paginaDomanda, QStringLiteral("LbName"));
    m_lbName->setStyleSheet(QStringLiteral("font:bold 18px;"));
    candidate->addWidget(m_lbName);
    candidate->addWidget(
        etichetta(m_paginaDomanda, QStringLiteral("LbScheda"), QStringLiteral("Scheda fac-simile esame")));
    m_lbAbilitazione = etichetta(m_paginaDomanda, QStringLiteral("LbAbilitazione"));
    candidate->addWidget(m_lbAbilitazione);
    head->addLayout(candidate, 1);
    m_lbAutoReplyNum = etichetta(m_paginaDomanda, QStringLiteral("LbAutoReplyNum"));
    m_lbAutoReplyNum->hide();
    head->addWidget(m_lbAutoReplyNum);
    auto* time = new QVBoxLayout;
    // No member keeps this label or LbRisposta below. SettaTestiScheda finds them by object name,
    // so the names here and there must agree.
    time->addWidget(etichetta(m_paginaDomanda, QStringLiteral("LbTimeInf")), 0, Qt::AlignRight);
    LbTimeSim = etichetta(m_paginaDomanda, QStringLiteral("LbTimeSim"), QStringLiteral("00:00"));
    LbTimeSim->setStyleSheet(QStringLiteral("font:bold 34px;color:#1d3f66;"));
    time->addWidget(LbTimeSim, 0, Qt::AlignRight);
    head->addLayout(time);
    page->addLayout(head);

    auto* body = new QHBoxLayout;
    JPGfigura = etichetta(m_paginaDomanda, QStringLiteral("JPGfigura"));
    JPGfigura->setAlignment(Qt::AlignCenter);
    JPGfigura->setFixedWidth(320);
    body->addWidget(JPGfigura, 0, Qt::AlignTop);
    auto* question = new QVBoxLayout;
    auto* numberRow = new QHBoxLayout;
    Lb_NumDomSim = etichetta(m_paginaDomanda, QStringLiteral("Lb_NumDomSim"));
    Lb_NumDomSim->setStyleSheet(QStringLiteral("font:bold 20px;"));
    numberRow->addWidget(Lb_NumDomSim, 1);
    ImgIconaBm = bottone(m_paginaDomanda, QStringLiteral("ImgIconaBm"), QStringLiteral("☆"));
    ImgIconaBm->setCheckable(true);
    ImgIconaBm->setFixedSize(40, 40);
    numberRow->addWidget(ImgIconaBm);
    BtAudio = bottone(m_paginaDomanda, QStringLiteral("BtAudio"), QStringLiteral("Audio"));
    BtAudio->setFixedHeight(40);
    numberRow->addWidget(BtAudio);
    question->addLayout(numberRow);
    LbQuiz = etichetta(m_paginaDomanda, QStringLiteral("LbQuiz"));
    LbQuiz->setWordWrap(true);
    LbQuiz->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LbQuiz->setMinimumHeight(70);
    LbQuiz->setStyleSheet(QStringLiteral("background:white;padding:8px;"));
    question->addWidget(LbQuiz, 1);
    auto* answerRow = new QHBoxLayout;
    answerRow->addWidget(etichetta(m_paginaDomanda, QStringLiteral("LbRisposta")));
    BtVero = bottone(m_paginaDomanda, QStringLiteral("BtVero"), QStringLiteral("V"));
    BtFalso = bottone(m_paginaDomanda, QStringLiteral("BtFalso"), QStringLiteral("F"));
    // The two buttons are not exclusive, because an unanswered question shows neither checked. A
    // click toggles the button at once, and the redraw after it sets both from the model.
    for (QPushButton* b : {BtVero, BtFalso}) {
        b->setCheckable(true);
        b->setFixedSize(90, 60);
        b->setStyleSheet(QStringLiteral("QPushButton{font:bold 26px;background:white;border:2px solid #8a9bb0;}"
                                        "QPushButton:checked{background:#1d5fa6;color:white;}"));
        answerRow->addWidget(b);
    }
    answerRow->addStretch(1);
    question->addLayout(answerRow);
    body->addLayout(question, 1);
    page->addLayout(body, 1);

    auto* navigator = new QHBoxLayout;
    BtIndietro = bottone(m_paginaDomanda, QStringLiteral("BtIndietro"), QStringLiteral("◀"));
    BtAvanti = bottone(m_paginaDomanda, QStringLiteral("BtAvanti"), QStringLiteral("▶"));
    PnSingleAsk = new QWidget(m_paginaDomanda);
    PnSingleAsk->setObjectName(QStringLiteral("PnSingleAsk"));
    auto* singles = new QHBoxLayout(PnSingleAsk);
    singles->setContentsMargins(0, 0, 0, 0);
    singles->setSpacing(2);
    navigator->addWidget(BtIndietro);
    navigator->addWidget(PnSingleAsk, 1);
    navigator->addWidget(BtAvanti);
    page->addLayout(navigator);
    auto* groups = new QHBoxLayout;
    PnGroupAsk = new QWidget(m_paginaDomanda);
    PnGroupAsk->setObjectName(QStringLiteral("PnGroupAsk"));
    auto* groupRow = new QHBoxLayout(PnGroupAsk);
    groupRow->setContentsMargins(0, 0, 0, 0);
    groupRow->setSpacing(2);
    groups->addWidget(PnGroupAsk, 1);
    Bt_FineSk = bottone(m_paginaDomanda, QStringLiteral("Bt_FineSk"), QString());
    Bt_FineSk->setMinimumSize(160, 40);
    groups->addWidget(Bt_FineSk);
    page->addLayout(groups);

    // The lambdas read m_model when clicked, so the buttons can be built before collega makes the
    // model. A click lets svoltaDopoClick work out the new answer, whereas the V and F keys pass
    // the letter itself.
    connect(BtVero, &QPushButton::clicked, this, [this] { rispondi(m_model->svoltaDopoClick(true)); });
    connect(BtFalso, &QPushButton::clicked, this, [this] { rispondi(m_model->svoltaDopoClick(false)); });
    connect(BtIndietro, &QPushButton::clicked, this, [this] { VisualizzaDomandaEsame(m_model->IndiceDomSim - 1); });
    connect(BtAvanti, &QPushButton::clicked, this, [this] { VisualizzaDomandaEsame(m_model->IndiceDomSim + 1); });
    connect(Bt_FineSk, &QPushButton::clicked, this, &TFormSchedaEsame::Bt_FineSkClick);
    connect(BtAudio, &QPushButton::clicked, this, [this] { suonaDomanda(InfoCustomAllievo.LinguaCommnt); });
    connect(ImgIconaBm, &QPushButton::clicked, this, [this] {
        const int q = m_model->IndiceDomSim;
        m_model->SetDomBookFlag(q, !m_model->segnalibro(q));
        // The icon is set again from the model, so it shows the flag as stored and not just the
        // button's own toggle.
        MostraSegnalibro(q);
    });
}

void TFormSchedaEsame::creaRiepilogo() {
    SpRiepilogo = new QWidget(this);
    SpRiepilogo->setObjectName(QStringLiteral("SpRiepilogo"));
    SpRiepilogo->setAutoFillBackground(true);
    auto* page = new QVBoxLayout(SpRiepilogo);
    page->setContentsMargins(0, 0, 0, 0);
    auto* heads = new QHBoxLayout;
    heads->setContentsMargins(12, 6, 12, 6);
    auto* title = etichetta(SpRiepilogo, QStringLiteral("LbHead"), QStringLiteral(" Riepilogo Risposte"));
    title->setStyleSheet(QStringLiteral("font:bold 22px;"));
    heads->addWidget(title, 1);
    // SettaTestiScheda finds this label by its object name too.
    heads->addWidget(etichetta(SpRiepilogo, QStringLiteral("LbTimeTxt")));
    LbTimeRpl = etichetta(SpRiepilogo, QStringLiteral("LbTimeRpl"), QStringLiteral("00:00"));
    LbTimeRpl->setStyleSheet(QStringLiteral("font:bold 28px;color:#1d3f66;"));
    heads->addWidget(LbTimeRpl);
    page->addLayout(heads);

    ScrollBoxQuiz = new QScrollArea(SpRiepilogo);
    ScrollBoxQuiz->setObjectName(QStringLiteral("ScrollBoxQuiz"));
    ScrollBoxQuiz->setWidgetResizable(true);
    ScrollBoxQuiz->setFocusPolicy(Qt::NoFocus); // the arrow keys scroll by whole rows, through the window
    ScrollBoxQuiz->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_righe = new QWidget;
    m_righeLayout = new QVBoxLayout(m_righe);
    m_righeLayout->setContentsMargins(1, 1, 1, 0);
    m_righeLayout->setSpacing(1);
    // The scroll area takes ownership of m_righe, which is why it was made without a parent.
    ScrollBoxQuiz->setWidget(m_righe);
    page->addWidget(ScrollBoxQuiz, 1);

    auto* bar = new QWidget(SpRiepilogo);
    bar->setObjectName(QStringLiteral("SpBtRiepilogo"));
    bar->setFixedHeight(54);
    auto* buttons = new QHBoxLayout(bar);
    BtUp = bottone(bar, QStringLiteral("BtUp"), QStringLiteral("▲"));
    BtDown = bottone(bar, QStringLiteral("BtDown"), QStringLiteral("▼"));
    BtModifica = bottone(bar, QStringLiteral("BtModifica"), QString());
    BtConferma = bottone(bar, QStringLiteral("BtConferma"), QString());
    // Even hidden, the two buttons matter: their enabled state tells keyPressEvent whether there
    // is room to scroll.
    BtUp->hide();
    BtDown->hide();
    buttons->addStretch(1);
    for (QPushButton* b : {BtModifica, BtConferma}) {
        b->setMinimumSize(200, 40);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    buttons->addWidget(BtUp);
    buttons->addWidget(BtDown);
    page->addWidget(bar);

    connect(BtModifica, &QPushButton::clicked, this, &TFormSchedaEsame::BtModificaClick);
    connect(BtConferma, &QPushButton::clicked, this, &TFormSchedaEsame::BtConfermaClick);
    connect(BtUp, &QPushButton::clicked, this, [this] { scorri(false); });
    connect(BtDown, &QPushButton::clicked, this, [this] { scorri(true); });
}

// Replaces an earlier model together with the sheet it held. A hook may be left empty, since it is
// tested before it is called.
void TFormSchedaEsame::collega(const TServiziEsame& servizi, THooksSchedaEsame hooks) {
    m_model = std::make_unique<SchedaEsameModel>(servizi);
    m_hooks = std::move(hooks);
}

// Without a model nothing is read or written and the result is -1.
int TFormSchedaEsame::StoreSchedaEsame(TReadWrite Mode, int TotErroriSk) {
    return m_model ? m_model->StoreSchedaEsame(Mode, TotErroriSk) : -1;
}

void TFormSchedaEsame::SetDomBookFlag(int AIndice, bool AValue) {
    if (m_model)
        m_model->SetDomBookFlag(AIndice, AValue);
}

// Starts the automatic filling of the sheet on screen, which needs debug mode, the AutoReplySkEs
// switch and a model. The step count restarts here because the timer serves one sheet after
// another.
void TFormSchedaEsame::AutoReplySkEsame() {
    if (StatoDebug == 0 || !AutoReplySkEs || !m_model)
        return;
    m_lbAutoReplyNum->setText(QStringLiteral("Autocompilazione schede: ") + QString::number(m_model->SkdfFromShowAut));
    m_lbAutoReplyNum->show();
    m_passiAutomatici = 0;
    m_autoReply->start();
}

void TFormSchedaEsame::passoAutomatico() {
    // Switching AutoReplySkEs off does not stop the timer itself; the next tick does it here. An
    // open summary ends the run as well.
    if (!AutoReplySkEs || riepilogoAperto()) {
        m_autoReply->stop();
        return;
    }
    // The counter is compared before it goes up. With 40 questions the values 0 to 40 pass, so 41
    // ticks send an answer and the next one ends the sheet.
    if (m_passiAutomatici++ <= m_model->NumDomXSkd_Sim) {
        m_model->BtVeroFalsoClick(m_model->svoltaAutomatica(QApplication::keyboardModifiers() & Qt::ShiftModifier),
                                  true);
        VisualizzaDomandaEsame(m_model->IndiceDomSim);
        return;
    }
    m_autoReply->stop();
    TerminaSchedaEsame(false);
}

void TFormSchedaEsame::showEvent(QShowEvent* event) {
    TGlobalForm::showEvent(event);
    // A spontaneous show comes from the window system, for instance when a minimised window is
    // restored. It must not start a new sheet over the one in progress.
    if (event->spontaneous())
        return;
    WriteLog(QString(), 5, Owner + QStringLiteral(".FormShow() > Show form simulazione esame AB"));
    ImpostaLayout();
    // The sheet starts while the window fades in.
    if (Opzioni.Param_EDisplay.GetParameter(QStringLiteral("PImgsFormsFade")) == QLatin1String("Abilitata")) {
        const bool minime =
            Opzioni.Param_EDisplay.GetParameter(QStringLiteral("PGraphPerform")) == QLatin1String("Minime");
        // The step is added every 10 ms. 15/255 reaches full opacity in 17 ticks, about 170 ms,
        // and 8/255 in 32 ticks, about 320 ms, so minimal graphics means fewer repaints.
        m_passoFade = (minime ? 15 : 8) / 255.0;
        setWindowOpacity(0);
        TmFade->start();
    } else {
        setWindowOpacity(1);
    }
    AvviaSchedaEsame();
}

void TFormSchedaEsame::TmFadeTimer() {
    const double alpha = qMin(1.0, windowOpacity() + m_passoFade);
    setWindowOpacity(alpha);
    if (alpha >= 1.0)
        TmFade->stop();
}

void TFormSchedaEsame::changeEvent(QEvent* event) {
    TGlobalForm::changeEvent(event);
    // ActivationChange arrives both when the window gains and when it loses activation;
    // isActiveWindow keeps the first case.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && FormLogin)
        FormLogin->WiewOperation(QString(), 0, 0);
}

bool TFormSchedaEsame::eventFilter(QObject* watched, QEvent* event) {
    // A double click on either clock opens the debug window when debug is on and Ctrl and Alt are
    // held. It is consumed in any case.
    if (event->type() == QEvent::MouseButtonDblClick && (watched == LbTimeSim || watched == LbTimeRpl)) {
        const auto modifiers = static_cast<QMouseEvent*>(event)->modifiers();
        if (StatoDebug != 0 && (modifiers & Qt::ControlModifier) && (modifiers & Qt::AltModifier))
            mostraDebug(false);
        return true;
    }
    // A click on the question text plays the audio in the language of the text, while BtAudio uses
    // the comment language. The event then goes on to the label.
    if (event->type() == QEvent::MouseButtonRelease && watched == LbQuiz)
        suonaDomanda(InfoCustomAllievo.LinguaTxtDom);
    return TGlobalForm::eventFilter(watched, event);
}

void TFormSchedaEsame::mostraDebug(bool listaScheda) {
    ShowDebugForm();
    // The composition list needs both the debug window, which may not exist even after the call
    // above, and a model.
    if (!listaScheda || !FrmDebug || !m_model)
        return;
    FrmDebug->ListDebug->clear();
    FrmDebug->ListDebug->addItems(m_model->ListaComposizione());
}

// Sizes the window and the figure box for the screen mode. A visible login window decides the
// geometry, so the sheet takes its place exactly. In custom mode the figure box keeps the limits
// it already had.
void TFormSchedaEsame::ImpostaLayout() {
    struct Misure {
        int larghezza, pnLeft, figW, figH;
    };
    Misure m{1024, 320, 200, 200};
    if (vtScreenMode == smWide)
        m = {1280, 340, 300, 255};
    else if (vtScreenMode == smFilm)
        m = {1366, 360, 355, 255};
    if (FormLogin && FormLogin->isVisible())
        setGeometry(FormLogin->geometry());
    else if (vtScreenMode != smCustom)
        resize(m.larghezza, 768);
    if (vtScreenMode != smCustom) {
        JPGfigura->setFixedWidth(m.pnLeft);
        FigMaxWidth = m.figW;
        FigMaxHeight = m.figH;
    }
    SettaTestiScheda();
    JPGfigura->clear();
    bool numero = false;
    const int size = Opzioni.Param_EBase.GetParameter(QStringLiteral("PSizeTxtNewSimEs")).trimmed().toInt(&numero);
    // An option that is empty or not a number falls back to 14 points; "16" gives 16.
    LbQuiz->setStyleSheet(QStringLiteral("background:white;padding:8px;font-size:%1pt;").arg(numero ? size : 14));
    BtAudio->setVisible(!PathAud.isEmpty() && QDir(PathAud).exists() && InfoCustomAllievo.LinguaCommnt != LiNoAudio);
}

void TFormSchedaEsame::SettaTestiScheda() {
    // Called from ImpostaLayout before the draw and from AvviaSchedaEsame after it, so the second
    // call picks up the model's count for the new sheet. Without a model the count comes from the
    // quiz mode.
    const int n = m_model ? m_model->NumDomXSkd_Sim : GetNumDomXScheda(ModoQuiz);
    Lb_NumDomSim->setText(tableText(Txt::Domanda, IdLingua) + QStringLiteral(" 1") + tableText(Txt::Di, IdLingua) +
                          QString::number(n));
    findChild<QLabel*>(QStringLiteral("LbTimeInf"))->setText(tableText(Txt::TempoADisposizione, IdLingua));
    findChild<QLabel*>(QStringLiteral("LbTimeTxt"))->setText(tableText(Txt::TempoADisposizione, IdLingua));
    findChild<QLabel*>(QStringLiteral("LbRisposta"))->setText(tableText(Txt::Risposta, IdLingua));
    Bt_FineSk->setText(tableText(Txt::Riepilogo, IdLingua));
    m_lbName->setText(m_hooks.nomeAllievo ? m_hooks.nomeAllievo() : QString());
    m_lbAbilitazione->setText(DescrizioneModalita(ModoQuiz));
    BtModifica->setText(tableText(Txt::Indietro, IdLingua).toUpper());
    BtConferma->setText(tableText(Txt::TerminaEsame, IdLingua).toUpper());
}

// Starts a sheet, both when the window shows and when a further one is asked for while it stays
// open. The model composes first, then the texts, the first question and the clocks are drawn from
// it, and the countdown starts last.
void TFormSchedaEsame::AvviaSchedaEsame() {
    if (!m_model) {
        // Nothing to show: the modal window must not stay open waiting for a sheet.
        WriteLog(QString(), 2, Owner + QStringLiteral(".AvviaSchedaEsame() > Servizi d'esame non collegati"));
        // The close is queued because this runs inside showEvent, which has to finish first.
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    SpRiepilogo->hide();
    m_paginaDomanda->show();
    // The draw lets events through while it composes: the page takes no input until the new
    // sheet is complete.
    m_inComposizione = true;
    m_paginaDomanda->setEnabled(false);
    m_model->AvviaSchedaEsame();
    m_paginaDomanda->setEnabled(true);
    m_inComposizione = false;
    SettaTestiScheda();
    VisualizzaDomandaEsame(1);
    // The clocks are set by hand, since the first timeout comes a second later and they would show
    // an old time until then.
    LbTimeSim->setText(m_model->testoCountdown());
    LbTimeRpl->setText(LbTimeSim->text());
    // Started after the draw, so the time spent composing is not taken from the student.
    TimerSim->start();
}

void TFormSchedaEsame::VisualizzaDomandaEsame(int NumDomanda) {
    fermaAudio();
    // The model returns the position it settled on, and the rest of the page uses that rather than
    // the number asked for.
    const int q = m_model->VisualizzaDomandaEsame(NumDomanda);
    const int n = m_model->NumDomXSkd_Sim;
    BtIndietro->setEnabled(q > 1);
    BtAvanti->setEnabled(q < n);
    Lb_NumDomSim->setText(tableText(Txt::Domanda, IdLingua) + QLatin1Char(' ') + QString::number(q) +
                          tableText(Txt::Di, IdLingua) + QString::number(n));
    // An unanswered question matches neither letter, so both buttons come up unchecked.
    BtVero->setChecked(m_model->svolta(q) == QLatin1String("V"));
    BtFalso->setChecked(m_model->svolta(q) == QLatin1String("F"));
    aggiornaNavigatore();

    const TDomandaMostrata shown = m_model->LetturaDomandaDaDb();
    // A question the archive or the master lacks shows its number in red or purple.
    Lb_NumDomSim->setStyleSheet(QStringLiteral("font:bold 20px;color:%1;")
                                    .arg(!shown.inArchivio ? QStringLiteral("#ff0000")
                                         : !shown.inMaster ? QStringLiteral("#800080")
                                                           : QStringLiteral("#000000")));
    if (shown.inMaster) {
        // Leading blanks and control characters are dropped: the pattern finds the first character
        // above the space. In "  Il" it is at 2, so the label starts with "Il".
        LbQuiz->setText(shown.testo.mid(shown.testo.indexOf(QRegularExpression(QStringLiteral("[^\\x00- ]")))));
        DisplayFigSim(shown.figura);
    }
    MostraSegnalibro(q);
    // An unanswered question asks for its audio whatever the count. An answered one stays silent
    // once ContaSimEsame reaches n - 1, which is 39 for a sheet of 40.
    if (Opzioni.Param_EBase.GetParameter(QStringLiteral("PAutoAudioPlaySimEs")) == QLatin1String("Abilitata") &&
        !(m_model->ContaSimEsame() >= n - 1 && m_model->risposta(q)))
        suonaDomanda(InfoCustomAllievo.LinguaCommnt);
}

// Rebuilds both navigator rows at each redraw, so colours and borders follow the last answer. The
// upper row holds the questions of the current group, the lower one a button for each group.
void TFormSchedaEsame::aggiornaNavigatore() {
    const int q = m_model->IndiceDomSim;
    const int gruppo = m_model->gruppoDi(q);
    const bool perUnita =
        Opzioni.Param_EBase.GetParameter(QStringLiteral("PNavigaRispostaPerUnita")) == QLatin1String("Abilitata");
    svuota(PnSingleAsk->layout());
    // Groups count from 0 and questions from 1. With ten questions to a group, group 2 starts at 2
    // * 10 + 1 = 21. The loop also stops at the sheet's last question.
    const int first = gruppo * SchedaEsameModel::NumSingleAsk + 1;
    for (int d = first; d < first + SchedaEsameModel::NumSingleAsk && d <= m_model->NumDomXSkd_Sim; ++d) {
        QPushButton* b = bottone(PnSingleAsk, QStringLiteral("PnChecks%1").arg(d), QString::number(d));
        b->setMinimumHeight(38);
        b->setStyleSheet(stileBottone(d == q ? ColoreCorrente : ColoreAzzurro, m_model->risposta(d)));
        // With the option off the numbers still show position and state but do not react to
        // clicks.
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
        // from is captured by value because the button outlives the loop; a click opens the
        // group's first question.
        connect(b, &QPushButton::clicked, this, [this, from] { VisualizzaDomandaEsame(from); });
        PnGroupAsk->layout()->addWidget(b);
    }
}

void TFormSchedaEsame::DisplayFigSim(const QString& Figura) {
    bool numero = false;
    const int figura = Figura.trimmed().toInt(&numero);
    JPGfigura->clear();
    // Text that is not a number, or zero, means a question without a figure: the label stays empty
    // and no notice is given.
    if (!numero || figura == 0)
        return;
    // The file name uses the stored text and not the number, so leading zeros survive: "007" looks
    // for 007.JPG.
    const QString name = Figura.trimmed() + QStringLiteral(".JPG");
    const QString file = platform::PathMap::resolveFile(PathSgn, name);
    if (QFileInfo(file).isFile()) {
        const QImage image = caricaFigura(file, {FigMaxWidth, FigMaxHeight});
        // A file that exists but cannot be decoded falls through to the same log line and notice
        // as a missing one.
        if (!image.isNull()) {
            JPGfigura->setPixmap(QPixmap::fromImage(image));
            return;
        }
    }
    const QString quoted = QLatin1Char('"') + PathSgn + name + QLatin1Char('"');
    WriteLog(QString(), 2,
             Owner + QStringLiteral(".DisplayFigSim() > Errore di visualizzazione figure - if file NomeFileFigura: ") +
                 quoted + QStringLiteral(" non esiste."));
    // The option suppresses the notice when it is on, as it does everywhere else.
    if (Opzioni.Param_EBase.GetParameter(QStringLiteral("PIgnoraFileExistFile")) != QLatin1String("Abilitata"))
        rkTools.vTShowMessage(
            nullptr, {QStringLiteral("Attenzione il file della figura ") + quoted + QStringLiteral(" non esiste."),
                      Owner + QStringLiteral(".DisplayFigSim() - NomeFigura: \"") + Figura + QLatin1Char('"')});
}

void TFormSchedaEsame::rispondi(const QString& svolta) {
    // The V and F keys arrive here even with the summary open, when no question is on screen to
    // answer.
    if (!m_model || riepilogoAperto())
        return;
    // A dropped click still redraws, so the buttons show the answer kept.
    m_model->BtVeroFalsoClick(svolta);
    VisualizzaDomandaEsame(m_model->IndiceDomSim);
}

void TFormSchedaEsame::TimerSimTimer() {
    const QString text = m_model->tick();
    LbTimeSim->setText(text);
    // Both clocks are written because either page may be the visible one.
    LbTimeRpl->setText(text);
    if (!m_model->TempoScaduto)
        return;
    // The summary is closed before the sheet ends, so the result appears over the question page.
    TimerSim->stop();
    if (riepilogoAperto())
        BtModificaClick();
    TerminaSchedaEsame(true);
}

bool TFormSchedaEsame::riepilogoAperto() const {
    // isVisible is also false while the window itself is hidden, so a closed form does not count
    // as having its summary open.
    return SpRiepilogo->isVisible();
}

void TFormSchedaEsame::Bt_FineSkClick() {
    fermaAudio();
    // The rows are built anew at each opening and so show the latest answers. The state of
    // BtConferma can be fixed here, because the summary itself changes bookmarks but no answers.
    CaricaRiepilogo();
    BtConferma->setEnabled(m_model->terminaAbilitato());
    m_paginaDomanda->hide();
    SpRiepilogo->show();
}

void TFormSchedaEsame::BtModificaClick() {
    SpRiepilogo->hide();
    m_paginaDomanda->show();
    // The bookmark of the current question may have been changed in the summary, so its icon is
    // read again.
    MostraSegnalibro(m_model->IndiceDomSim);
}

// Enter on the page confirms even while the button is disabled; the end is refused all the same.
void TFormSchedaEsame::BtConfermaClick() {
    if (!m_model->terminaAbilitato())
        return;
    TerminaSchedaEsame(false);
}

void TFormSchedaEsame::scorri(bool giu) {
    QScrollBar* bar = ScrollBoxQuiz->verticalScrollBar();
    // The model's functions turn the present position into the next stop. The button at the end
    // reached is then disabled, which stops the arrow keys as well.
    const int pos =
        giu ? SchedaEsameModel::scrollGiu(bar->value(), bar->maximum()) : SchedaEsameModel::scrollSu(bar->value());
    bar->setValue(pos);
    BtUp->setEnabled(pos > 0);
    BtDown->setEnabled(pos < bar->maximum());
}

void TFormSchedaEsame::CaricaRiepilogo() {
    ScrollBoxQuiz->verticalScrollBar()->setValue(0);
    // Removes the rows of the last opening and also the stretch added after them.
    svuota(m_righeLayout);
    const QString mark = QStringLiteral("QLabel{font:bold 22px;border:2px solid #8a9bb0;background:%1;color:%2;}");
    for (const TRigaRiepilogo& row : m_model->CaricaRiepilogo()) {
        auto* cell = new QFrame(m_righe);
        cell->setObjectName(QStringLiteral("PnCella_%1").arg(row.numero));
        // With the layout's spacing of 1 the rows repeat every 195 pixels. The model's scroll
        // steps see only the bar's values, so a new height here has to be matched there.
        cell->setFixedHeight(194);
        // The selector names this one cell. QLabel is a QFrame too, so a plain QFrame rule would
        // also put the background and border on the labels inside.
        cell->setStyleSheet(
            QStringLiteral("QFrame#%1{background:white;border-bottom:1px solid #c0c0c0;}").arg(cell->objectName()));
        auto* line = new QHBoxLayout(cell);
        auto* number = etichetta(cell, QStringLiteral("LbNumDm"), QString::number(row.numero) + QLatin1Char('.'));
        number->setFixedWidth(45);
        number->setStyleSheet(QStringLiteral("font:bold 20px;"));
        line->addWidget(number, 0, Qt::AlignTop);
        auto* text = etichetta(cell, QStringLiteral("JfLbTxt"), row.testo);
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        text->setStyleSheet(QStringLiteral("font-size:14pt;color:black;"));
        line->addWidget(text, 1);
        auto* figure = etichetta(cell, QStringLiteral("ImgFigs"));
        figure->setFixedSize(143, 142);
        figure->setAlignment(Qt::AlignCenter);
        if (!row.figura.isEmpty()) {
            const QString file = platform::PathMap::resolveFile(PathSgn, row.figura + QStringLiteral(".JPG"));
            // An unreadable file gives a null image and an empty box, without the notice that
            // DisplayFigSim shows.
            figure->setPixmap(QPixmap::fromImage(caricaFigura(file, figure->size())));
        }
        line->addWidget(figure);
        auto* right = new QWidget(cell);
        right->setFixedWidth(180);
        auto* marks = new QHBoxLayout(right);
        // V and F are labels here, so an answer can be read in the summary but changed only on the
        // question page. The given one is filled in blue; without an answer both stay white.
        for (const QString& answer : {QStringLiteral("V"), QStringLiteral("F")}) {
            auto* given = etichetta(
                right, answer == QLatin1String("V") ? QStringLiteral("JfBtVer") : QStringLiteral("JfBtFal"), answer);
            given->setAlignment(Qt::AlignCenter);
            given->setFixedSize(46, 46);
            const bool on = row.svolta == answer;
            given->setStyleSheet(mark.arg(on ? QStringLiteral("#1d5fa6") : QStringLiteral("white"),
                                          on ? QStringLiteral("white") : QStringLiteral("#8a9bb0")));
            marks->addWidget(given);
        }
        auto* flag = bottone(right, QStringLiteral("JfBtFlg"), QStringLiteral("⚑"));
        flag->setCheckable(true);
        // Set before the signal is connected, so that filling the row does not write the flag back
        // to the model.
        flag->setChecked(row.segnalibro);
        flag->setFixedSize(46, 46);
        flag->setStyleSheet(QStringLiteral("QPushButton{font:22px;background:white;}"
                                           "QPushButton:checked{background:#f2b632;}"));
        // The handler needs its own copy of the number, because row does not outlive the loop.
        const int numero = row.numero;
        connect(flag, &QPushButton::toggled, this, [this, numero](bool on) { m_model->SetDomBookFlag(numero, on); });
        marks->addWidget(flag);
        line->addWidget(right);
        m_righeLayout->addWidget(cell);
    }
    m_righeLayout->addStretch(1);
    BtUp->setEnabled(false);
    // The bar's range follows from laying out the rows, so BtDown starts enabled and scorri
    // corrects it after the first move.
    BtDown->setEnabled(true);
}

void TFormSchedaEsame::MostraSegnalibro(int NumDomanda) {
    const bool on = m_model->segnalibro(NumDomanda);
    ImgIconaBm->setChecked(on);
    ImgIconaBm->setText(on ? QStringLiteral("★") : QStringLiteral("☆"));
}

void TFormSchedaEsame::TerminaSchedaEsame(bool PerTempo) {
    // The timer must stop before the result dialog: the dialog runs its own event loop, in which
    // further ticks could end the sheet again.
    TimerSim->stop();
    if (riepilogoAperto())
        BtModificaClick();
    const TEsitoScheda esito = m_model->TerminaSchedaEsame(PerTempo);
    // An automatic run goes straight to the next sheet without a dialog while numScheda is from 0
    // to one below the number of questions, so up to 39 with 40. A negative number ends the run
    // and shows the result.
    if (AutoReplySkEs && esito.numScheda >= 0 && esito.numScheda < m_model->NumDomXSkd_Sim) {
        AvviaSchedaEsame();
        AutoReplySkEsame();
        return;
    }
    AutoReplySkEs = false;
    m_lbAutoReplyNum->hide();
    ComputaErrori(esito.errori, esito.esito);
}

int TFormSchedaEsame::ComputaErrori(int NumErrori, const QString& Esito) {
    for (;;) {
        fermaAudio();
        const QString body =
            QStringLiteral("<FONT size=\"1\"><hr><br></FONT><FONT size=\"11\"><P align=\"center\"><b>") + Esito +
            QStringLiteral("</b><br>") + tableText(Txt::PremereCorrezione, IdLingua) + QStringLiteral(", <br>") +
            tableText(Txt::NuovaRisultatiUscita, IdLingua) + QStringLiteral(" </P></FONT>");
        QList<MessageButton> buttons;
        // Correction is offered only when there are errors, and a new sheet only when the model
        // allows one. Results and exit are there in any case.
        if (NumErrori > 0)
            buttons.append({tableText(Txt::Correzione, IdLingua), DlgCorrezione});
        if (m_model->nuovaSchedaPossibile())
            buttons.append({tableText(Txt::Nuova, IdLingua), DlgNuova});
        buttons.append({tableText(Txt::Risultati, IdLingua), DlgRisultati});
        buttons.append({tableText(Txt::Uscita, IdLingua), DlgUscita});
        MessageDialog box(this, tableText(Txt::SimulazioneQuizFacSimile, IdLingua), body, Qt::AlignCenter, buttons);
        box.setObjectName(QStringLiteral("DialogoEsito"));
        box.centreOver(this);
        const int result = box.run();
        switch (result) {
        case DlgRisultati:
            ShowBackForm(true);
            if (m_hooks.mostraRisultati)
                m_hooks.mostraRisultati();
            ShowBackForm(false);
            raise();
            // This continues the outer loop, not the switch: after the results the dialog is built
            // and shown again. The other choices leave the loop.
            continue;
        case DlgCorrezione:
            // The order matters: the model prepares the correction, the hook opens it, and the
            // window closes last, because closeEvent asks correzioneVisibile whether to bring up
            // the main menu background.
            m_model->PreparaCorrezione();
            if (m_hooks.correzione)
                m_hooks.correzione();
            close();
            break;
        case DlgNuova:
            // The window stays open and the new sheet is already running when this returns.
            AvviaSchedaEsame();
            break;
        // Exit, and any result that is not one of the buttons above, leaves the simulation.
        default:
            close();
            if (m_hooks.clearInterfaccia)
                m_hooks.clearInterfaccia();
            break;
        }
        return result;
    }
}

void TFormSchedaEsame::closeEvent(QCloseEvent* event) {
    // The timers are stopped here because closing a window does not stop them, and a tick could
    // otherwise work on a sheet no longer shown. The automatic run is switched off too.
    TimerSim->stop();
    m_autoReply->stop();
    AutoReplySkEs = false;
    TmFade->stop();
    fermaAudio();
    if (Opzioni.Param_EDisplay.GetParameter(QStringLiteral("PEnableMenuInterno")) != QLatin1String("Abilitata")) {
        // The main menu follows, unless the student went into the error review.
        if (!(m_hooks.correzioneVisibile && m_hooks.correzioneVisibile()))
            ShowBackForm(true);
    } else if (OperateMode != omVtHome && OperateMode != omCustomKey && FormLogin) {
        FormLogin->SpLogin->show();
        FormLogin->SpLoginRiflesso->show();
    }
    // Leaves the window transparent for the next showing, where showEvent fades it in or makes it
    // opaque at once.
    setWindowOpacity(0);
    WriteLog(QString(), 5, Owner + QStringLiteral(".FormShow() > Close form simulazione esame AB"));
    TGlobalForm::closeEvent(event);
}

void TFormSchedaEsame::fermaAudio() {
    if (m_hooks.fermaAudio)
        m_hooks.fermaAudio();
}

void TFormSchedaEsame::suonaDomanda(TLinguaggioId lingua) {
    if (!m_model || lingua == LiNoAudio || !m_hooks.suonaAudio)
        return;
    // The summary moves the master; the audio plays the question the page shows.
    if (m_model->posizionaMaster())
        m_hooks.suonaAudio(lingua);
}

void TFormSchedaEsame::keyPressEvent(QKeyEvent* event) {
    // The disabled page does not keep keys from the window itself, so they are dropped here while
    // the sheet is being composed. Ignoring auto-repeat means a held arrow scrolls one step per
    // press.
    if (!m_model || m_inComposizione || event->isAutoRepeat())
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
        TGlobalForm::keyPressEvent(event);
    }
}

void TFormSchedaEsame::keyReleaseEvent(QKeyEvent* event) {
    // Answers and navigation act on release. A held key sends repeated releases as well, and
    // without this test V kept down would answer again and again.
    if (!m_model || m_inComposizione || event->isAutoRepeat())
        return;
    switch (event->key()) {
    case Qt::Key_V:
        rispondi(QStringLiteral("V"));
        break;
    case Qt::Key_F:
        rispondi(QStringLiteral("F"));
        break;
    case Qt::Key_Right:
        // The button's enabled state marks the last question, so the key stops where the button
        // does; Left does the same at the first.
        if (!riepilogoAperto() && BtAvanti->isEnabled())
            VisualizzaDomandaEsame(m_model->IndiceDomSim + 1);
        break;
    case Qt::Key_Left:
        if (!riepilogoAperto() && BtIndietro->isEnabled())
            VisualizzaDomandaEsame(m_model->IndiceDomSim - 1);
        break;
    case Qt::Key_Escape:
        // Escape moves between the two pages and does not close the window.
        riepilogoAperto() ? BtModificaClick() : Bt_FineSkClick();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // From a question Enter opens the summary, and there it confirms, so two presses end a
        // sheet that the model allows to end.
        riepilogoAperto() ? BtConfermaClick() : Bt_FineSkClick();
        break;
    case Qt::Key_M:
        if (riepilogoAperto())
            BtModificaClick();
        break;
    case Qt::Key_A:
        if (StatoDebug == 2) {
            // The key works as a switch. Turned on, the call below starts the run; turned off, the
            // call returns at once and the next tick stops the timer.
            AutoReplySkEs = !AutoReplySkEs;
            AutoReplySkEsame();
        }
        break;
    case Qt::Key_D:
        suonaDomanda(InfoCustomAllievo.LinguaTxtDom);
        break;
    case Qt::Key_X:
        if (StatoDebug == 2)
            mostraDebug(true);
        break;
    default:
        TGlobalForm::keyReleaseEvent(event);
    }
}

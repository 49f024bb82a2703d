/*
 * Builds the widgets of the two pages and fills them. The two crea methods run once, from the
 * constructor, and connect the buttons to handlers that need the model only when clicked.
 * ImpostaLayout then fits the window to the screen mode and the settings at each showing, and
 * SettaTestiScheda writes the texts in the student's language. The summary's rows are not
 * permanent: CaricaRiepilogo builds them again from the model each time the page is opened, and
 * scorri moves through them.
 */
#include "core/DisplayState.h"
#include "core/InstallPaths.h"
#include "core/StudentSession.h"
#include "quiz/FormSchedaEsame.h"

#include "core/Globals.h"
#include "core/TextTable.h"
#include "platform/PathMap.h"
#include "quiz/SchedaEsameLook.h"
#include "settings/Opzioni.h"
#include "shell/FormLogin.h"

#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

// The building and laying out of the sheet's window: the question page, the summary and its rows.

using schedaesame::bottone;
using schedaesame::caricaFigura;
using schedaesame::etichetta;
using schedaesame::svuota;

// Lays the page out in bands from top to bottom: candidate and clock, figure beside question and
// answers, the single-question buttons between the arrows, then the groups and the summary button.
// Much of the text is left empty here, as SettaTestiScheda writes it before a sheet is shown.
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
    // Stays hidden until the auto-fill sends a text that is not empty.
    m_lbAutoReplyNum->hide();
    head->addWidget(m_lbAutoReplyNum);
    auto* time = new QVBoxLayout;
    // No member points to this label: SettaTestiScheda finds it by its object name, as it does
    // LbTimeTxt and LbRisposta, so the name has to match there.
    time->addWidget(etichetta(m_paginaDomanda, QStringLiteral("LbTimeInf")), 0, Qt::AlignRight);
    LbTimeSim = etichetta(m_paginaDomanda, QStringLiteral("LbTimeSim"), QStringLiteral("00:00"));
    LbTimeSim->setStyleSheet(QStringLiteral("font:bold 34px;color:#1d3f66;"));
    time->addWidget(LbTimeSim, 0, Qt::AlignRight);
    head->addLayout(time);
    page->addLayout(head);

    auto* body = new QHBoxLayout;
    JPGfigura = etichetta(m_paginaDomanda, QStringLiteral("JPGfigura"));
    JPGfigura->setAlignment(Qt::AlignCenter);
    // A starting width; ImpostaLayout replaces it unless the screen mode is smCustom.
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
    // ImpostaLayout sets this style again as a whole to add the font size, so a change to the
    // colour or padding belongs in both places.
    LbQuiz->setStyleSheet(QStringLiteral("background:white;padding:8px;"));
    question->addWidget(LbQuiz, 1);
    auto* answerRow = new QHBoxLayout;
    answerRow->addWidget(etichetta(m_paginaDomanda, QStringLiteral("LbRisposta")));
    BtVero = bottone(m_paginaDomanda, QStringLiteral("BtVero"), QStringLiteral("V"));
    BtFalso = bottone(m_paginaDomanda, QStringLiteral("BtFalso"), QStringLiteral("F"));
    for (QPushButton* b : {BtVero, BtFalso}) {
        // Qt toggles the clicked button by itself and knows nothing of the other one. The redraw
        // after each answer sets both from the model, which is what keeps V and F consistent.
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
    // The layout stays empty here, but it has to exist: aggiornaNavigatore clears and fills the
    // rows through PnSingleAsk->layout() and PnGroupAsk->layout().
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

    // The model works out what a click on this button means for the current question, and rispondi
    // stores that and redraws.
    connect(BtVero, &QPushButton::clicked, this, [this] { rispondi(m_model->svoltaDopoClick(true)); });
    connect(BtFalso, &QPushButton::clicked, this, [this] { rispondi(m_model->svoltaDopoClick(false)); });
    // Neither arrow checks the range: VisualizzaDomandaEsame disables the one that would step
    // outside the sheet.
    connect(BtIndietro, &QPushButton::clicked, this, [this] { VisualizzaDomandaEsame(m_model->IndiceDomSim - 1); });
    connect(BtAvanti, &QPushButton::clicked, this, [this] { VisualizzaDomandaEsame(m_model->IndiceDomSim + 1); });
    connect(Bt_FineSk, &QPushButton::clicked, this, &TFormSchedaEsame::Bt_FineSkClick);
    connect(BtAudio, &QPushButton::clicked, this,
            [this] { suonaDomanda(studentSession().InfoCustomAllievo.LinguaCommnt); });
    // The new flag is taken from the model, not from the button, which the click has already
    // toggled. MostraSegnalibro then sets the star to what the model holds.
    connect(ImgIconaBm, &QPushButton::clicked, this, [this] {
        const int q = m_model->IndiceDomSim;
        m_model->SetDomBookFlag(q, !m_model->segnalibro(q));
        MostraSegnalibro(q);
    });
}

// Builds the fixed parts of the summary: the heading with its own clock, the scroll area and the
// button bar. The rows inside are added later by CaricaRiepilogo.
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
    heads->addWidget(etichetta(SpRiepilogo, QStringLiteral("LbTimeTxt")));
    LbTimeRpl = etichetta(SpRiepilogo, QStringLiteral("LbTimeRpl"), QStringLiteral("00:00"));
    LbTimeRpl->setStyleSheet(QStringLiteral("font:bold 28px;color:#1d3f66;"));
    heads->addWidget(LbTimeRpl);
    page->addLayout(heads);

    ScrollBoxQuiz = new QScrollArea(SpRiepilogo);
    ScrollBoxQuiz->setObjectName(QStringLiteral("ScrollBoxQuiz"));
    ScrollBoxQuiz->setWidgetResizable(true);
    ScrollBoxQuiz->setFocusPolicy(Qt::NoFocus); // the arrow keys scroll by whole rows, through the window
    // The bar is out of sight but still in use: scorri reads its position and maximum and moves
    // the rows by setting its value.
    ScrollBoxQuiz->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Created without a parent because setWidget below hands it over to the scroll area, which
    // then owns it.
    m_righe = new QWidget;
    m_righeLayout = new QVBoxLayout(m_righe);
    m_righeLayout->setContentsMargins(1, 1, 1, 0);
    // With cells 194 high, the rows repeat every 195 pixels after a top margin of 1: the first
    // starts at 1, the second at 196, the third at 391. The steps of scrollGiu and scrollSu have
    // to agree with this spacing for the arrow keys to land on whole rows.
    m_righeLayout->setSpacing(1);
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
    // Even when hidden, the two buttons keep an enabled state, and keyPressEvent reads it to
    // decide whether Up or Down may scroll.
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

// Runs at each showing, before the first question is displayed, because the figure box chosen here
// limits the pictures loaded afterwards.
void TFormSchedaEsame::ImpostaLayout() {
    struct Misure {
        int larghezza, pnLeft, figW, figH;
    };
    // Window width, width of the figure column, then the largest figure. In smWide, for example, a
    // 1280 wide window has a 340 column with pictures of up to 300 by 255.
    Misure m{1024, 320, 200, 200};
    if (displayState().vtScreenMode == smWide)
        m = {1280, 340, 300, 255};
    else if (displayState().vtScreenMode == smFilm)
        m = {1366, 360, 355, 255};
    // A visible login form wins over the screen mode: the sheet takes its exact place and size.
    // Otherwise the mode's width is used with a height of 768, and smCustom leaves the size as it
    // is.
    if (liveForm<TFormLogin>() && liveForm<TFormLogin>()->isVisible())
        setGeometry(liveForm<TFormLogin>()->geometry());
    else if (displayState().vtScreenMode != smCustom)
        resize(m.larghezza, 768);
    // Separate from the choice above: the figure column follows the screen mode even when the
    // geometry came from the login form.
    if (displayState().vtScreenMode != smCustom) {
        JPGfigura->setFixedWidth(m.pnLeft);
        FigMaxWidth = m.figW;
        FigMaxHeight = m.figH;
    }
    SettaTestiScheda();
    JPGfigura->clear();
    bool numero = false;
    // A setting that is missing or not a whole number leaves numero false and gives 14 points;
    // "18" or " 18 " gives 18.
    const int size = Opzioni.Param_EBase.GetParameter(QStringLiteral("PSizeTxtNewSimEs")).trimmed().toInt(&numero);
    LbQuiz->setStyleSheet(QStringLiteral("background:white;padding:8px;font-size:%1pt;").arg(numero ? size : 14));
    // The button needs an existing audio folder and a commentary language other than LiNoAudio.
    // The empty path is tested first because QDir takes an empty path as the current directory,
    // which would pass the exists() test.
    BtAudio->setVisible(!installPaths().PathAud.isEmpty() && QDir(installPaths().PathAud).exists() &&
                        studentSession().InfoCustomAllievo.LinguaCommnt != LiNoAudio);
}

// Called by ImpostaLayout and again by startSheet, so a new sheet in an open window also gets its
// own question count. Without a model the count comes from the session's quiz mode.
void TFormSchedaEsame::SettaTestiScheda() {
    const int n = m_model ? m_model->NumDomXSkd_Sim : GetNumDomXScheda(studentSession().ModoQuiz);
    Lb_NumDomSim->setText(tableText(Txt::Domanda, studentSession().IdLingua) + QStringLiteral(" 1") +
                          tableText(Txt::Di, studentSession().IdLingua) + QString::number(n));
    // The result of findChild is used without a null test: renaming one of these labels where it
    // is created would crash here.
    findChild<QLabel*>(QStringLiteral("LbTimeInf"))
        ->setText(tableText(Txt::TempoADisposizione, studentSession().IdLingua));
    findChild<QLabel*>(QStringLiteral("LbTimeTxt"))
        ->setText(tableText(Txt::TempoADisposizione, studentSession().IdLingua));
    findChild<QLabel*>(QStringLiteral("LbRisposta"))->setText(tableText(Txt::Risposta, studentSession().IdLingua));
    Bt_FineSk->setText(tableText(Txt::Riepilogo, studentSession().IdLingua));
    // The name hook is optional; without it the label is left empty.
    m_lbName->setText(m_hooks.nomeAllievo ? m_hooks.nomeAllievo() : QString());
    m_lbAbilitazione->setText(DescrizioneModalita(studentSession().ModoQuiz));
    BtModifica->setText(tableText(Txt::Indietro, studentSession().IdLingua).toUpper());
    BtConferma->setText(tableText(Txt::TerminaEsame, studentSession().IdLingua).toUpper());
}

// The model computes the new position, and the bar's maximum is passed only for going down. Both
// buttons are then set from that position: at 0 Up is off, at the maximum Down is off. The arrow
// keys obey the same states.
void TFormSchedaEsame::scorri(bool giu) {
    QScrollBar* bar = ScrollBoxQuiz->verticalScrollBar();
    const int pos =
        giu ? SchedaEsameModel::scrollGiu(bar->value(), bar->maximum()) : SchedaEsameModel::scrollSu(bar->value());
    bar->setValue(pos);
    BtUp->setEnabled(pos > 0);
    BtDown->setEnabled(pos < bar->maximum());
}

void TFormSchedaEsame::CaricaRiepilogo() {
    // Back to the top, so that a summary reopened after scrolling starts at the first row and
    // matches the button states set at the end.
    ScrollBoxQuiz->verticalScrollBar()->setValue(0);
    svuota(m_righeLayout);
    // Takes the background and the text colour: the chosen answer is white on blue, the other
    // grey-blue on white.
    const QString mark = QStringLiteral("QLabel{font:bold 22px;border:2px solid #8a9bb0;background:%1;color:%2;}");
    for (const TRigaRiepilogo& row : m_model->CaricaRiepilogo()) {
        auto* cell = new QFrame(m_righe);
        cell->setObjectName(QStringLiteral("PnCella_%1").arg(row.numero));
        cell->setFixedHeight(194);
        // The selector names this one cell. A bare QFrame rule would also reach the labels inside
        // it, since QLabel derives from QFrame, and draw a line under each of them.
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
        // The fixed size keeps the columns aligned in rows that have no figure.
        figure->setFixedSize(143, 142);
        figure->setAlignment(Qt::AlignCenter);
        if (!row.figura.isEmpty()) {
            // The name gets its extension here: a figura of "12" is looked up as "12.JPG". The
            // picture is loaded for figure->size(), which is already 143 by 142 because
            // setFixedSize resizes the label at once.
            const QString file =
                platform::PathMap::resolveFile(installPaths().PathSgn, row.figura + QStringLiteral(".JPG"));
            figure->setPixmap(QPixmap::fromImage(caricaFigura(file, figure->size())));
        }
        line->addWidget(figure);
        auto* right = new QWidget(cell);
        right->setFixedWidth(180);
        auto* marks = new QHBoxLayout(right);
        for (const QString& answer : {QStringLiteral("V"), QStringLiteral("F")}) {
            auto* given = etichetta(
                right, answer == QLatin1String("V") ? QStringLiteral("JfBtVer") : QStringLiteral("JfBtFal"), answer);
            given->setAlignment(Qt::AlignCenter);
            given->setFixedSize(46, 46);
            // A row whose svolta is neither V nor F matches no mark, so both stay white.
            const bool on = row.svolta == answer;
            given->setStyleSheet(mark.arg(on ? QStringLiteral("#1d5fa6") : QStringLiteral("white"),
                                          on ? QStringLiteral("white") : QStringLiteral("#8a9bb0")));
            marks->addWidget(given);
        }
        auto* flag = bottone(right, QStringLiteral("JfBtFlg"), QStringLiteral("⚑"));
        flag->setCheckable(true);
        // Set before the toggled signal is connected; the other way round, building the row would
        // write each set flag back to the model.
        flag->setChecked(row.segnalibro);
        flag->setFixedSize(46, 46);
        flag->setStyleSheet(QStringLiteral("QPushButton{font:22px;background:white;}"
                                           "QPushButton:checked{background:#f2b632;}"));
        // The handler outlives the loop and its row, so it captures a copy of the number.
        const int numero = row.numero;
        connect(flag, &QPushButton::toggled, this, [this, numero](bool on) { m_model->SetDomBookFlag(numero, on); });
        marks->addWidget(flag);
        line->addWidget(right);
        m_righeLayout->addWidget(cell);
    }
    // Takes up the spare height, so that a few rows stay at the top instead of spreading out.
    m_righeLayout->addStretch(1);
    // The view is at the top, so Up is off. Down starts enabled because the bar's maximum for the
    // new rows is known only after the layout has run; the first scorri sets both from the real
    // value.
    BtUp->setEnabled(false);
    BtDown->setEnabled(true);
}

// Safe to call on every redraw: setChecked emits toggled, but only clicked is connected for this
// button, so showing the flag does not change it in the model.
void TFormSchedaEsame::MostraSegnalibro(int NumDomanda) {
    const bool on = m_model->segnalibro(NumDomanda);
    ImgIconaBm->setChecked(on);
    ImgIconaBm->setText(on ? QStringLiteral("★") : QStringLiteral("☆"));
}

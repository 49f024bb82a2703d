/*
 * Drives the student's quiz window, from its first showing to the question asked when it closes.
 * Showing it resets the interface and starts the fade, then a queued activation opens the
 * student's archive, which a sequence needs before it can load. A menu choice becomes a sequence
 * kind in CaricaDomanda, whose filters lead either to the practice exercise or to an exam window.
 * The kind, the question order and the archive-open flag live in studentSession(), so a callback
 * or nested menu can change them while a method is still running. Log-out, closing and the
 * program's end each save the student's work first.
 */
#include "quiz/FormSimVr.h"

#include "core/DisplayState.h"
#include "core/MessageService.h"
#include "core/StudentSession.h"
#include "quiz/EngineForms.h"
#include "widgets/KeyboardHandOver.h"
#include "widgets/ModalShow.h"

#include "core/FormatSettings.h"
#include "core/Globals.h"
#include "core/Log.h"
#include "core/TextTable.h"
#include "engine/EntryContext.h"
#include "engine/ExamDispatcher.h"
#include "engine/Filtri.h"
#include "platform/Clock.h"
#include "quiz/BlockCheckPanel.h"
#include "quiz/FormArgomenti.h"
#include "quiz/FormMenu.h"
#include "quiz/FormSchedaEsame.h"
#include "settings/Opzioni.h"
#include "shell/FormBlend.h"
#include "shell/FormLogin.h"
#include "shell/LoginLinks.h"
#include "shell/ProgramEnd.h"
#include "students/QuizFiles.h"
#include "toolbox/TrkTools.h"
#include "widgets/CloseRequest.h"
#include "widgets/MessageDialog.h"
#include "widgets/PanelReflection.h"
#include "widgets/SmoothPanel.h"
#include "widgets/WindowFade.h"
#include "widgets/WindowMemory.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>

namespace {

QString simVrOption(const TOptionGroup& group, const char* name) {
    return group.GetParameter(QLatin1String(name));
}

// Only the exact value "Mista" gives the mixed order; any other value, an empty one included,
// falls back to the sequential order.
TTipoOrdineSq topicOrderFromOptions() {
    return simVrOption(Opzioni.Param_EBase, "POrdineArgomento") == QLatin1String("Mista") ? toArgomentoMista
                                                                                          : toArgSequenziale;
}

// Indexed by the item number of MenuGenerale, so item 3 starts tsDubbia. GotoMenuGenerale maps
// kinds back to the same numbers and MenuGeneraleItemChange accepts 0 to 4: a reordering here must
// be made in both places.
constexpr TTipoSequenza kGeneraleKinds[5] = {tsNormale, tsDifficile, tsEsame, tsDubbia, tsErrore};

// Taken once, so that every quiz form of a run draws from the same seed and no two runs repeat.
quint32 semeDiProgramma() {
    // A function static is set on the first call and kept until the program ends. The cast keeps
    // the low 32 bits of the millisecond count.
    static const quint32 seed = quint32(platform::clock().now().toMSecsSinceEpoch());
    return seed;
}

} // namespace

// The members are built in the order the class declares them, not in the order written here.
// m_session and m_random stand before the draw, scoring, composer and exercise that are
// constructed from them, and must stay there.
TFormSimVr::TFormSimVr() : RegisteredForm(), m_random(semeDiProgramma()) {
    setObjectName(QStringLiteral("FormSimVr"));
    // Zero opacity is what makes the first FormShow take its fade branch.
    setWindowOpacity(0);
    buildComponents();
    buildMenus();
    collegaClic();
    collegaPulsantiMedia();
    // The topic chooser is looked up at each call instead of being captured, because it may not
    // exist when the hook fires; then nothing happens.
    m_session.hooks.topicsLoaded = [] {
        if (liveForm<TFormArgomenti>())
            liveForm<TFormArgomenti>()->CaricaBottoni();
    };
    m_session.hooks.topicsCounted = [](TTipoSequenza kind, bool disableFull) {
        if (liveForm<TFormArgomenti>())
            liveForm<TFormArgomenti>()->AggiornaConteggi(kind, disableFull);
    };
    m_session.hooks.pulisciInterfaccia = [this] { PulisciInterfaccia(); };
    // No sequence has been chosen yet; PulisciInterfaccia reads this value to keep the answer
    // panel hidden.
    studentSession().TipoSequenza = tsNulla;

    // The timers made here are children of the form and go with it. Only this one starts now:
    // TmFade is started by FormShow, and the others stay idle until something asks for them.
    TimerDataOra = new QTimer(this);
    // The label shows no seconds, so a tick every 6 seconds leaves it only a few seconds late when
    // the minute changes.
    TimerDataOra->setInterval(6000);
    connect(TimerDataOra, &QTimer::timeout, this, &TFormSimVr::TimerDataOraTimer);
    TimerDataOra->start();
    TmFade = new QTimer(this);
    TmFade->setInterval(10);
    connect(TmFade, &QTimer::timeout, this, &TFormSimVr::TmFadeTimer);
    KeyDelay = new QTimer(this);
    KeyDelay->setSingleShot(true);
    KeyDelay->setInterval(TAnswerKeys::KeyDelayMs);
    connect(KeyDelay, &QTimer::timeout, this, &TFormSimVr::KeyDelayTimer);
    TmAutoRsp = new QTimer(this);
    TmAutoRsp->setInterval(300);
    connect(TmAutoRsp, &QTimer::timeout, this, &TFormSimVr::TmAutoRspTimer);
    m_attesaCommento = new QTimer(this);
    m_attesaCommento->setInterval(100);
    connect(m_attesaCommento, &QTimer::timeout, this, &TFormSimVr::attendiCommentoRevisione);
    // Fills the label at once, since the first tick comes only after a whole interval.
    TimerDataOraTimer();
    // This callback and saveStudent below are held outside the form and capture it, so the
    // destructor has to take both back.
    loginLinks().waitingWorkNotice = [this] { return m_session.waitingWorkAtExit(); };
    programEndSteps().saveStudent = [this] {
        SalvaArchiviAllievo();
        // Asked after the save, so that the log tells what is still waiting once the save has been
        // tried.
        const QString waiting = m_session.waitingWorkAtEnd();
        if (!waiting.isEmpty())
            WriteLog({}, 2, QStringLiteral("EndProgram() > ") + waiting);
    };
    // The desktop's close is "USCITA", whether the form shows its menus or not: the question, the
    // archive saved, and the login panels back.
    routeCloseRequests(this, [this] { MenuProgramItemClick(1); });
    publishForm();
}

TFormSimVr::~TFormSimVr() {
    delete m_chiudiClipAllaChiusura;
    // The program's end or the login can outlive this form; left in place, these callbacks would
    // run on a destroyed object.
    programEndSteps().saveStudent = nullptr;
    loginLinks().waitingWorkNotice = nullptr;
}

void TFormSimVr::TimerDataOraTimer() {
    // In this format "mm" belongs to the month and "nn" to the minutes, so the two must not be
    // swapped.
    JfL_DATAORA->setText(
        FormatDateTime(QStringLiteral("dddd, dd mmmm hh:nn"), platform::clock().now(), FormatSettingsIta));
}

void TFormSimVr::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, for instance when a minimised window is
    // restored. Going on would run FormShow and wipe the question on screen.
    if (event->spontaneous())
        return;
    FormShow();
    // The keys of the practice are the form's own, so it takes the keyboard as it appears.
    takeKeyboard(this);
    // Queued, so that the archive is opened, and a possible error box shown, after the show event
    // has returned.
    QTimer::singleShot(0, this, &TFormSimVr::FormActivate);
}

// Does its work once for each hidden spell: m_pictureReady blocks a second call until event()
// clears it at the next Hide.
void TFormSimVr::prepareFirstPicture() {
    if (isVisible() || m_pictureReady)
        return;
    m_pictureReady = true;
    // The same screen mode is applied again by FormShow, so what is drawn here has the sizes of
    // the real showing.
    AdattaLayoutSchermo(displayState().vtScreenMode);
    // Called for its side effect: asking for the id makes Qt create the native window while the
    // form is still hidden.
    winId();
    fetchWindowMemory(this);
    prepareBackdrop();
    // Drawn once out of sight: the panels keep their frames at these sizes, the fonts their glyphs.
    QImage scratch = scratchPictureOf(this);
    render(&scratch, {}, {}, QWidget::DrawChildren);
}

// Puts the form back to its starting state at each showing. ClearInterfaccia also resets both
// menus and the question order, so a caller that wants another order must set it after show().
void TFormSimVr::FormShow() {
    WriteLog({}, 5, QStringLiteral("TFormSimVr.FormShow() > Show form esercitazioni"));
    AdattaLayoutSchermo(displayState().vtScreenMode);
    MemoDom->clear();
    LbInfoQuiz->clear();
    loopkeyTnt = 0;
    FiDomFigura->setScaledContents(false);
    FiDomFigura->clear();
    ClearInterfaccia();
    // An opacity above 0 means an earlier showing has already begun or finished the fade. The form
    // then appears whole at once, and a fade still running is stopped.
    if (windowOpacity() > 0) {
        setWindowOpacity(1.0);
        TmFade->stop();
        repaint();
    } else {
        // The step is added to an opacity counted from 0 to 255 at each 10 ms tick. A step of 10
        // needs about 26 ticks, roughly a quarter of a second; a step of 15 needs about 17.
        const bool minimal = simVrOption(Opzioni.Param_EDisplay, "PGraphPerform") == QLatin1String("Minime");
        TmFade->setProperty("step", minimal ? 15 : 10);
        // The student waits for the fade alone, and only where the display shows it: the first
        // question is loaded under it, not after a pause of its own, and without a fade it comes
        // at once.
        if (simVrOption(Opzioni.Param_EDisplay, "PImgsFormsFade") != QLatin1String("Abilitata") || !fadesShown())
            setWindowOpacity(1.0);
        else
            TmFade->start();
    }
    if (liveForm<TFormLogin>())
        liveForm<TFormLogin>()->WiewOperation(QString(), 0, 0);
}

void TFormSimVr::TmFadeTimer() {
    // Rounding recovers the whole step count from the fraction, which may come back a hair below
    // it. The timer stops on the tick after full opacity is reached.
    const int alpha = qRound(windowOpacity() * 255);
    if (alpha >= 255) {
        TmFade->stop();
        return;
    }
    // Only the opacity changes: the contents need no new picture for a step.
    setWindowOpacity(qMin(255, alpha + TmFade->property("step").toInt()) / 255.0);
}

bool TFormSimVr::event(QEvent* event) {
    // Hidden, the panels let their frames go: the next showing is made ready anew.
    if (event->type() == QEvent::Hide)
        m_pictureReady = false;
    // An activation that arrives while FormActivate is at work, such as the one that follows its
    // own message box, must not queue another run.
    if (event->type() == QEvent::WindowActivate && !m_activating)
        QTimer::singleShot(0, this, &TFormSimVr::FormActivate);
    return RegisteredForm::event(event);
}

// The calls are queued, so the form may have been hidden in the meantime; visibility is checked
// again here. Once the archive is open, a further activation does no more than move the focus.
void TFormSimVr::FormActivate() {
    if (!isVisible() || m_activating)
        return;
    // Stays set across the message box and the event processing below, both of which can deliver
    // new activations. An early return added after this line must clear it, or the form would
    // never activate again.
    m_activating = true;
    if (!studentSession().ArchivioAllievoAperto) {
        // The student's archive is opened as it stands and built only when there is none: a fresh
        // one would wipe every answer already given.
        const bool exists = QFileInfo::exists(GetNameArkAllievo(studentSession().CodiceAllievo));
        const bool created =
            exists || m_session.CreaNuovoAllievo(studentSession().CodiceAllievo, studentSession().ModoQuiz);
        if (created) {
            // The flag takes the result of the opening. While it is false the menus stay disabled
            // and the next activation tries again.
            studentSession().ArchivioAllievoAperto = m_session.ApriArchivioAllievo(
                studentSession().CodiceAllievo, OperateMode != omCustomKey, studentSession().ModoQuiz);
        } else {
            MessageDialog box(this, QStringLiteral("Archivio domande nuovi quiz"),
                              QStringLiteral("Il database dell'allievo n.") +
                                  TrkToolsText::PadL0(studentSession().CodiceAllievo, 4) +
                                  QStringLiteral(" non è stato creato.<br>Impossibile proseguire. Risolvere le "
                                                 "possibili cause e riprovare"),
                              Qt::AlignCenter, {{QStringLiteral("Uscita"), 1}});
            box.run();
            close();
        }
        // Run after the opening, because it enables the two menus according to
        // ArchivioAllievoAperto.
        PulisciInterfaccia();
    }
    if (BtStatistiche->isVisible() && BtStatistiche->isEnabled())
        BtStatistiche->setFocus();
    m_activating = false;
}

// Joins two table texts, the kind and the order: tsErrore with toArgSequenziale gives the
// DomandePerErrori text, a space and the Sequenziali text. An unlisted kind uses the plain Domande
// row and an unlisted order counts as Miste.
QString TFormSimVr::captionSequenza(TTipoSequenza kind) const {
    Txt row = Txt::Domande;
    switch (kind) {
    case tsNormale:
        row = Txt::DomandeNormali;
        break;
    case tsCustom:
        row = Txt::DomandeCustom;
        break;
    case tsEsame:
        row = Txt::DomandeFacSimileEsame;
        break;
    case tsDifficile:
        row = Txt::DomandeDifficili;
        break;
    case tsDubbia:
        row = Txt::DomandeDubbie;
        break;
    case tsErrore:
        row = Txt::DomandePerErrori;
        break;
    default:
        break;
    }
    const Txt order = studentSession().TipoOrdineSq == toArgomentoMista   ? Txt::PerArgomento
                      : studentSession().TipoOrdineSq == toArgSequenziale ? Txt::Sequenziali
                                                                          : Txt::Miste;
    return tableText(row, studentSession().IdLingua) + QLatin1Char(' ') + tableText(order, studentSession().IdLingua);
}

// The full reset: first item in both menus, question order from the options, panels emptied. The
// faded look is set before PulisciInterfaccia, which lights the order menu again when ordering is
// possible; the other way round an enabled menu would look idle. The sequence kind is left alone.
void TFormSimVr::ClearInterfaccia() {
    setMenuItem(MenuOrdinamento, 0);
    studentSession().TipoOrdineSq = topicOrderFromOptions();
    setMenuItem(MenuGenerale, 0);
    setMenuLook(MenuOrdinamento, false);
    setMenuLook(MenuGenerale, false);
    PulisciInterfaccia();
    MemoDom->clear();
}

// Empties the panels between sequences but keeps the menu items and the question order. It ends by
// processing events, so other handlers of this form can run before it returns, and callers must
// not count on the session being unchanged.
void TFormSimVr::PulisciInterfaccia() {
    FiDomFigura->clear();
    DisplayFoto(QString());
    ImpostaPannelloRisposte(false, true, true);
    if (studentSession().TipoSequenza == tsNulla)
        PnBtnRisposta->hide();
    MemoHelp->clear();
    SpAddQuiz->setCaption(tableText(Txt::Allievo, studentSession().IdLingua) +
                          studentSession().InfoCustomAllievo.Cogn_Allievo + QLatin1Char(' ') +
                          studentSession().InfoCustomAllievo.Nome_Allievo);
    LbInfoQuiz->clear();
    SpImgHelp->setColors(QColor(251, 255, 223), QColor(222, 252, 152));
    SpTxtHelp->setColors(QColor(251, 255, 223), QColor(222, 252, 152));
    BtStatistiche->setStyleSheet(BtStatistiche->styleSheet() + QStringLiteral("color: rgb(168, 78, 17);"));
    BtStatistiche->setEnabled(true);
    m_exercise.BloccoCommento = false;
    // The casts give the braced list one element type, QWidget*, which the loop needs to deduce
    // it.
    for (QWidget* hidden : {static_cast<QWidget*>(BtOkCommento), static_cast<QWidget*>(SpDomEsame), SpNoVF,
                            static_cast<QWidget*>(BtNuovaSchedaEsame), static_cast<QWidget*>(BtErrorSimPre),
                            static_cast<QWidget*>(BtErrorSimPost)})
        hidden->hide();
    SpDomEsame->setCaption(QString());
    MenuGenerale->setEnabled(studentSession().ArchivioAllievoAperto);
    // An exam has no order to choose, so the menu is enabled only for the other kinds and only
    // with an open archive.
    const bool ordering = studentSession().ArchivioAllievoAperto && studentSession().TipoSequenza != tsEsame;
    MenuOrdinamento->setEnabled(ordering);
    if (ordering)
        setMenuLook(MenuOrdinamento, true);
    // The language switch is offered when the comments are in another language than the questions,
    // that language comes before LiNoAudio, and the mode is neither mqCig nor mqCapB.
    const TLinguaggioId comment = studentSession().InfoCustomAllievo.LinguaCommnt;
    const bool switchShown = comment != studentSession().InfoCustomAllievo.LinguaTxtDom && comment < LiNoAudio &&
                             studentSession().ModoQuiz != mqCig && studentSession().ModoQuiz != mqCapB;
    // The table is read only when the switch is shown. Its row is clamped to 0 to 3, while its
    // column depends on the LiNoAudio test above.
    LbSwitchLng->setText(
        switchShown
            ? QStringLiteral("> ") +
                  NomiLingue[qBound(0, int(studentSession().InfoCustomAllievo.LinguaTxtDom), 3)][comment].toString()
            : QStringLiteral(" "));
    QCoreApplication::processEvents();
}

// ConDubbi decides whether the two doubt marks take part: with them the panel is 106 pixels wide,
// without them 69. The difficulty bar needs both Visibile and ConDubbi.
void TFormSimVr::ImpostaPannelloRisposte(bool Visibile, bool Abilitato, bool ConDubbi) {
    PnBtnRisposta->setFixedWidth(ConDubbi ? 106 : 69);
    PnBtnRisposta->setVisible(Visibile);
    // In an exam sequence the buttons stay enabled whatever Abilitato says, and their checked
    // state is kept; in any other sequence each call clears the previous answer.
    const bool enabled = studentSession().TipoSequenza == tsEsame || Abilitato;
    for (QPushButton* button : {TbRispostaV, TbRispostaF}) {
        button->setEnabled(enabled);
        if (studentSession().TipoSequenza != tsEsame)
            button->setChecked(false);
    }
    for (QLabel* mark : {LbDubbV, LbDubbF}) {
        mark->setVisible(ConDubbi);
        mark->setEnabled(enabled);
    }
    SPrBarDifficolta->setVisible(Visibile && ConDubbi);
    SLbBarDifficolta->setVisible(Visibile && ConDubbi);
    MemoDom->setVisible(Visibile);
}

// Only records and shows the selection; no sequence starts here. The "item" property is read back
// by the order menu and by GotoMenuGenerale. An index outside the captions is still stored, but
// the old text stays.
void TFormSimVr::setMenuItem(QPushButton* menu, int index) {
    menu->setProperty("item", index);
    const QStringList captions = menu->property("captions").toStringList();
    if (index >= 0 && index < captions.size())
        menu->setText(captions[index]);
    placeMenus();
}

void TFormSimVr::setMenuLook(QPushButton* menu, bool running) {
    // A menu with nothing running is drawn faded; the running one in orange with a white glow.
    const QString colour = running ? QStringLiteral("rgb(234, 117, 0)") : QStringLiteral("rgb(166, 180, 135)");
    const QString glow = running ? QStringLiteral("white") : QStringLiteral("rgb(234, 240, 206)");
    menu->setStyleSheet(QStringLiteral("QPushButton { font: bold 13pt 'Arial'; color: %1; background: transparent;"
                                       " border: 1px solid %2; border-radius: 6px; padding: 4px 12px; }")
                            .arg(colour, glow));
    placeMenus();
}

void TFormSimVr::MenuGeneraleItemChange(int oldIndex, int newIndex) {
    // Choosing a sequence leaves the error review. The panel has to be hidden before
    // CaricaDomanda, which starts no practice while it is visible.
    if (SpDomEsame->isVisible()) {
        SpDomEsame->hide();
        SpNoVF->hide();
    }
    // With the option enabled, choosing the running item again only beeps, so the student does not
    // lose his place. Callers that want a restart pass -1 as oldIndex, which never equals a valid
    // item.
    if (oldIndex == newIndex && m_exercise.ProgressivoDomanda > 0 &&
        simVrOption(Opzioni.Param_EDisplay, "PEnableMenuInterno") == QLatin1String("Abilitata")) {
        PlayBeep(4);
        return;
    }
    if (newIndex < 0 || newIndex > 4)
        return;
    setMenuItem(MenuGenerale, newIndex);
    if (newIndex == 0)
        setMenuLook(MenuGenerale, true);
    CaricaDomanda(studentSession().CodiceAllievo, kGeneraleKinds[newIndex]);
}

// The first item takes the topic order set in the options, any other the fully mixed one. The
// current sequence then restarts under the new order; during an error review the click is ignored.
void TFormSimVr::MenuOrdinamentoItemClick(int index) {
    if (SpDomEsame->isVisible())
        return;
    setMenuItem(MenuOrdinamento, index);
    studentSession().TipoOrdineSq = index == 0 ? topicOrderFromOptions() : toMista;
    MenuGeneraleItemChange(-1, MenuGenerale->property("item").toInt());
}

// Item 0 opens the options, unless the mode is omCustomKey or no options window is registered. Any
// other item is the exit, which is why the desktop's close request passes 1.
void TFormSimVr::MenuProgramItemClick(int index) {
    if (index == 0) {
        if (OperateMode == omCustomKey || !hooks.mostraOpzioni)
            return;
        ShowBackForm(true);
        hooks.mostraOpzioni();
        ShowBackForm(false);
        return;
    }
    // "No" keeps the form: the login panels come back only behind a form that has gone.
    if (close() && OperateMode != omVtHome && OperateMode != omCustomKey && liveForm<TFormLogin>()) {
        liveForm<TFormLogin>()->SpLogin->show();
        liveForm<TFormLogin>()->SpLoginRiflesso->show();
    }
}

// Sound and panels are cleared before the form hides. GotoMenuGenerale comes last because it waits
// for the student's choice and may show this form again.
void TFormSimVr::BtMenuClick() {
    stopAudio();
    PulisciInterfaccia();
    MemoDom->clear();
    QCoreApplication::processEvents();
    ShowBackForm(true);
    hide();
    GotoMenuGenerale();
}

// Asks the main menu for a choice and turns it into a menu item. kind and order are filled in by
// the call; msNone leaves everything as it was.
void TFormSimVr::GotoMenuGenerale() {
    // A program that is ending shows no more windows: the loops it would wait in are left.
    if (ProgramEnding())
        return;
    WriteLog({}, 5,
             QStringLiteral("TFormSimVr.GotoMenuGenerale() > Chiamata al menu generale - ModalitàQuiz: ") +
                 enumName(studentSession().ModoQuiz));
    TTipoSequenza kind = tsNulla;
    TTipoOrdineSq order = toMista;
    const TMenuSelected choice = SelezioneMenuGenerale(kind, order);
    if (choice == msNone)
        return;
    // Stays -1 for an exam or for no sequence, so that the block which shows the form is skipped.
    int item = -1;
    switch (kind) {
    case tsNormale:
        item = 0;
        break;
    case tsDifficile:
        item = 1;
        break;
    case tsDubbia:
        item = 3;
        break;
    case tsErrore:
        item = 4;
        break;
    case tsEsame:
        // The exam passes the item now selected, not -1, so the check for a repeated choice
        // applies to it. The form is not shown here.
        MenuGeneraleItemChange(MenuGenerale->property("item").toInt(), 2);
        break;
    default:
        break;
    }
    if (item >= 0) {
        // Showing must come first: it runs FormShow, which resets the question order, and
        // CaricaDomanda gives up while the form is hidden.
        show();
        studentSession().TipoOrdineSq = order;
        MenuGeneraleItemChange(-1, item);
        setMenuLook(MenuGenerale, true);
    }
    // Only once the form shows: its showing sets the order menu back to its first item.
    if (order != toNulla)
        setMenuItem(MenuOrdinamento, order == toMista ? 1 : 0);
    // After the media window the menu is asked again by a nested call, until the student chooses
    // something else or the program is ending. Without a registered window the menu simply
    // returns.
    const auto mediaThenMenu = [this](const std::function<void()>& window) {
        if (window)
            window();
        ShowBackForm(true);
        GotoMenuGenerale();
    };
    if (choice == msVideo)
        mediaThenMenu(hooks.mostraVideo);
    else if (choice == msIncroci)
        mediaThenMenu(hooks.mostraIncroci);
}

// Starts a sequence of the given kind for the student in the session; codice serves only the log
// and the error message. Without an open archive it reports the error and leaves the session
// untouched.
void TFormSimVr::CaricaDomanda(int codice, TTipoSequenza kind) {
    if (!studentSession().ArchivioAllievoAperto) {
        WriteLog({}, 2,
                 QStringLiteral("TFormSimVr.CaricaDomanda() > Archivio dell'allievo ") +
                     TrkToolsText::PadL0(codice, 4) + QStringLiteral(" non accessibile."));
        messages().vTShowMessage(
            this, {QStringLiteral("È avvenuto un errore durante l'accesso all'archivio dell'allievo."),
                   QStringLiteral("TFormSimVr.CaricaDomanda() - Allievo: ") + TrkToolsText::PadL0(codice, 4)});
        return;
    }
    // Set before the filters are prepared, since the caption and the callbacks below work from the
    // session.
    studentSession().TipoSequenza = kind;
    SpTxtQuiz->setCaption(captionSequenza(kind));
    TFiltriHooks filtri;
    filtri.sceltaArgomenti = [this] { return SceltaArgomenti(); };
    filtri.pulisciDomanda = [this] {
        FiDomFigura->clear();
        MemoDom->clear();
    };
    filtri.abilitaStatistiche = [this] { BtStatistiche->setEnabled(true); };
    filtri.gotoMenuGenerale = [this] { GotoMenuGenerale(); };
    filtri.clearInterfaccia = [this] { ClearInterfaccia(); };
    filtri.avviaSimulazioneEsame = [this] { avviaEsame(); };
    // The callbacks can open the topic chooser, return to the main menu or run an exam before this
    // call ends. Visibility is therefore checked afterwards, and the kind is read again from the
    // session instead of from the parameter.
    if (!PredisponiFiltri(m_session, filtri) || !isVisible())
        return;
    // An exam runs in its own window; the quiz form shows its questions only in the error review.
    if (!SpDomEsame->isVisible() && studentSession().TipoSequenza != tsEsame) {
        takeKeyboard(this); // back from the topic chooser
        m_exercise.startSequence();
        // The answer panel appears only if the exercise has reached a question, that is, with a
        // number above 0.
        ImpostaPannelloRisposte(m_exercise.ProgressivoDomanda > 0, true, true);
    }
}

void TFormSimVr::avviaEsame() {
    // The exam windows are built after this form, some only for their first exam; they get the
    // exam services on their first exam.
    finestraEsameDiProgramma(FinestraEsamePerModo(studentSession().ModoQuiz, UsaSchedaNuovoStile()));
    // Must follow the line above, so that a window made just now is already in the list this call
    // goes through.
    collegaFinestreEsame();
    TDispatcherHooks dispatcher;
    dispatcher.pulisciInterfaccia = [this] { PulisciInterfaccia(); };
    dispatcher.gotoMenuGenerale = [this] { GotoMenuGenerale(); };
    dispatcher.correzioneVisibile = [this] { return SpDomEsame->isVisible(); };
    dispatcher.finestra = finestraEsameDiProgramma;
    dispatcher.mostraModale = [](QWidget* window) { showModal(window); };
    AvviaSimulazioneEsame(m_scoring, m_random, dispatcher);
}

void TFormSimVr::collegaFinestreEsame() {
    // This local hides the member of the same name, hence the this->hooks further down for the
    // form's own hooks.
    THooksSchedaEsame hooks;
    hooks.clearInterfaccia = [this] { ClearInterfaccia(); };
    hooks.nomeAllievo = [] {
        return studentSession().InfoCustomAllievo.Cogn_Allievo + QLatin1Char(' ') +
               studentSession().InfoCustomAllievo.Nome_Allievo;
    };
    hooks.correzione = [this] { ApriCorrezioneEsame(); };
    hooks.correzioneVisibile = [this] { return SpDomEsame->isVisible(); };
    hooks.suonaAudio = [this](TLinguaggioId lingua) { m_audio.AudioDomanda(mpPlay, QString(), lingua); };
    hooks.fermaAudio = [this] { stopAudio(); };
    // Both the hook and the entry context are looked up when the results are asked for, so a
    // results window registered after the linking still opens, with the kind of that moment.
    hooks.mostraRisultati = [this] {
        if (this->hooks.mostraRisultati)
            this->hooks.mostraRisultati(EntryContextFor(studentSession().TipoSequenza));
    };
    hooks.impostaVolume = [this](int volume) {
        if (m_session.hooks.setQuizVolume)
            m_session.hooks.setQuizVolume(volume);
    };
    for (QWidget* window : finestreEsameDiProgramma()) {
        auto* esame = dynamic_cast<TFinestraEsameCollegabile*>(window);
        // Windows without the linking interface are passed over, and a linked one is not linked
        // twice. The list holds QPointers, which turn null when a window is deleted, so a new
        // window at the same address is not taken for the old one.
        if (!esame || m_esamiCollegati.contains(window))
            continue;
        esame->collega(TServiziEsame{m_session, m_scoring, m_composer, m_random}, hooks);
        m_esamiCollegati << window;
    }
    // The composer's duplicate report stops whichever window is filling itself.
    m_composer.debugHooks.fermaRispostaAutomatica = [] {
        // Goes through the list at the time of the report, so windows made later are reached too.
        for (QWidget* window : finestreEsameDiProgramma())
            if (auto* esame = dynamic_cast<TFinestraEsameCollegabile*>(window))
                esame->fermaRispostaAutomatica();
    };
}

// Each context text is written before its step, so if the step throws, the caller's string already
// names it.
void TFormSimVr::LogOutAllievo(QString& context) {
    // Every answer given so far reaches the disk before the files are let go.
    context = QStringLiteral(" - Funzione: CdsAllievo.Save, CdsStoricoSchede.Save");
    SalvaArchiviAllievo();
    // Taken after the save, while the files are still open, and shown only at the end, when
    // everything is closed.
    const QString waiting = m_session.waitingWorkNotice();
    ClientDataSet* history = m_session.CdsStoricoSchede();
    if (history && history->Active()) {
        context = QStringLiteral(" - Funzione: CdsStoricoSchede.Close");
        history->Close();
    }
    context = QStringLiteral(" - Funzione: FormSimVr.Close");
    // Hidden, not closed: close() would go through closeEvent and ask the student to confirm.
    if (isVisible())
        hide();
    context = QStringLiteral(" - Funzione: FNewSim...FormSchedaEsame.Close");
    for (QWidget* window : finestreEsameDiProgramma())
        if (window->isVisible())
            window->close();
    context = QStringLiteral(" - Funzioni: CdsAllievo.Close, FormLogin.SpLogin...");
    ClientDataSet* archive = m_session.CdsAllievo();
    if (archive && archive->Active())
        archive->Close();
    // With the flag down, the next activation opens the archive of whoever is then logged in, and
    // SalvaArchiviAllievo no longer writes this one.
    studentSession().ArchivioAllievoAperto = false;
    if (liveForm<TFormLogin>() && liveForm<TFormLogin>()->isVisible()) {
        liveForm<TFormLogin>()->SpLogin->show();
        liveForm<TFormLogin>()->SpLoginRiflesso->show();
    }
    // The student leaves: he is told where the answers that could not reach the school wait.
    if (!waiting.isEmpty()) {
        WriteLog({}, 2, QStringLiteral("TFormSimVr.LogOutAllievo() > ") + waiting);
        messages().vTShowMessage(
            nullptr, {waiting, QStringLiteral("Cartella delle risposte in attesa: ") + m_session.stationStoreFolder()});
        // Without a window manager (a kiosk station) nobody gives the login window back the
        // activation the box took, and the login listens to the server only while it is active.
        if (liveForm<TFormLogin>() && liveForm<TFormLogin>()->isVisible())
            liveForm<TFormLogin>()->activateWindow();
    }
}

// May be called with nobody logged in. Archive and history are checked separately, so either is
// saved even when the other is not open.
void TFormSimVr::SalvaArchiviAllievo() {
    if (studentSession().ArchivioAllievoAperto)
        m_session.SaveDatabaseAllievo();
    ClientDataSet* history = m_session.CdsStoricoSchede();
    if (history && history->Active())
        m_session.SaveDatabaseStorico();
}

// Saves the archive before asking, so even a "No" leaves the answers on disk. The history is not
// written here but by SalvaArchiviAllievo.
bool TFormSimVr::FormCloseQuery() {
    stopAudio();
    if (studentSession().ArchivioAllievoAperto)
        m_session.SaveDatabaseAllievo();
    const QString waiting = m_session.waitingWorkNotice();
    // The body is HTML, so the waiting notice is escaped: a "<" in it would otherwise be read as
    // markup.
    const QString body =
        QStringLiteral("<FONT size=\"1\"><hr><br></FONT><FONT size=\"11\"><P align=\"right\">") +
        tableText(Txt::TerminareEsercitazione, studentSession().IdLingua) + QStringLiteral(" </P></FONT>") +
        (waiting.isEmpty() ? QString() : QStringLiteral("<P>") + waiting.toHtmlEscaped() + QStringLiteral("</P>"));
    MessageDialog box(liveForm<TFormLogin>() ? static_cast<QWidget*>(liveForm<TFormLogin>()) : this,
                      tableText(Txt::UscitaDaVantorigo, studentSession().IdLingua), body, Qt::AlignCenter,
                      {{tableText(Txt::Si, studentSession().IdLingua), 1},
                       {tableText(Txt::No, studentSession().IdLingua), MessageDialog::CancelResult}});
    // Only the "Yes" button carries 1; any other result keeps the form open.
    const bool canClose = box.run() == 1;
    WriteLog({}, 5,
             QStringLiteral("TFormSimVr.FormCloseQuery() > CloseQuery form esercitazioni - CanClose: ") +
                 (canClose ? QStringLiteral("True") : QStringLiteral("False")));
    // In these two modes a refusal leads back to the main menu. The call is queued so that
    // closeEvent can first finish refusing the close.
    if (!canClose && (OperateMode == omVtHome || OperateMode == omCustomKey))
        QTimer::singleShot(0, this, &TFormSimVr::GotoMenuGenerale);
    return canClose;
}

// An ignored event makes close() return false, and MenuProgramItemClick relies on that before it
// brings the login panels back.
void TFormSimVr::closeEvent(QCloseEvent* event) {
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    MemoDom->hide();
    QWidget::closeEvent(event);
    // In these two modes the login form closes together with the quiz form; in the others it
    // stays.
    if ((OperateMode == omVtHome || OperateMode == omCustomKey) && liveForm<TFormLogin>())
        liveForm<TFormLogin>()->close();
}

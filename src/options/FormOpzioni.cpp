/*
 * Runs the options window from one showing to the next. The constructor builds the widgets once
 * and ties them by hooks to the global options, the handlers and the login services; each showing
 * then reads the settings file, fills the controls and fades the window in. While the window is
 * open an event filter on the application gives it the keys ahead of its controls. OK copies the
 * school fields into Opzioni and writes the file, Cancel puts the folder paths back, and both end
 * in close(), which leads to FormClose and readies the window for the next fade.
 */
#include "options/FormOpzioni.h"

#include "core/DisplayState.h"
#include "maintenance/model/Update.h"

#include "core/Globals.h"
#include "core/InstallPaths.h"
#include "core/Log.h"
#include "core/MessageService.h"
#include "options/ParameterTree.h"
#include "settings/Opzioni.h"
#include "shell/CheckFilesNeedful.h"
#include "shell/CheckFilesReport.h"
#include "shell/FormBlend.h"
#include "shell/FormLogin.h"
#include "shell/LoginShell.h"
#include "students/ArchiveReadAhead.h"
#include "toolbox/TrkTools.h"
#include "toolbox/ui/WindowTools.h"
#include "widgets/MessageDialog.h"
#include "widgets/ModalShow.h"
#include "widgets/ModeSlider.h"
#include "widgets/PasswordPrompt.h"
#include "widgets/SmoothPanel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTableView>

namespace {

constexpr int kHeight = 720;

QString displayOption(const char* name) {
    return Opzioni.Param_EDisplay.GetParameter(QLatin1String(name));
}

bool schoolNetwork(TOperateModes mode) {
    return mode == omVtScServer || mode == omVtScClient || mode == omCustomScool;
}

// The stand-alone and stick showings rename the switch's states; on a school network it speaks
// of server and client again.
void networkCaptions(ModeSlider* slider) {
    slider->setOnCaption(QStringLiteral("SERVER"));
    slider->setOffCaption(QStringLiteral("CLIENT"));
}

} // namespace

TFormOpzioni::TFormOpzioni() : RegisteredForm(), Handlers(Opzioni) {
    setObjectName(QStringLiteral("FormOpzioni"));
    setWindowTitle(QStringLiteral("Opzioni"));
    // Invisible until FormActivate raises the opacity, so the first showing fades in like the
    // later ones, which start from the 0 set by FormClose.
    setWindowOpacity(0);
    resize(986, kHeight);
    // The widget pointers are null until they are built, and bindOptions connects signals of the
    // trees, so building has to come before binding.
    buildComponents();
    bindOptions();
    bindRegister();
    bindUpdates();
    windowTools.setOptionsWindow(this);
    publishForm();
}

TFormOpzioni::~TFormOpzioni() {
    QApplication::instance()->removeEventFilter(this);
    windowTools.setOptionsWindow(nullptr);
    rkUpdate.hooks = {};
    // The services outlive this window and the lambdas given to them in bindOptions capture it;
    // left in place, they would call into a destroyed object.
    loginServices().showOptions = {};
    loginServices().checkFilesNeedful = {};
    archiveReadAhead().alsoAhead = {};
    // The options outlive the window: nothing of it may stay bound to them.
    for (TOptionGroup* group :
         {&Opzioni.Param_EDisplay, &Opzioni.Param_EBase, &Opzioni.Param_EPath, &Opzioni.Param_EBakUpd})
        group->setChangeHandler({});
    Opzioni.hooks.windowShown = {};
    Opzioni.hooks.editBoxes = {};
    Opzioni.hooks.hideWindow = {};
    Opzioni.hooks.showWarning = {};
    Opzioni.hooks.importEarlierConfig = {};
}

// Wires both directions: Handlers, Opzioni and the login services reach the window through hooks,
// and the trees report the user's actions to Handlers. A hook stored outside this object also
// needs clearing in the destructor, so a new one here calls for a matching line there.
void TFormOpzioni::bindOptions() {
    Handlers.bind();
    Handlers.hooks.askPassword = [this](const QString& title, const QString& prompt) -> std::optional<QString> {
        return askPassword(this, title, prompt);
    };
    Handlers.hooks.chooseFolder = [](const QString& title, const QString& startFolder) {
        return windowTools.GetFolderDialog(title, startFolder);
    };
    Handlers.hooks.gammaCorrection = [] {
        if (liveForm<TFormLogin>())
            liveForm<TFormLogin>()->GammaCorrection(nullptr);
    };
    Handlers.hooks.setModeSwitches = [this](const TModeSwitches& switches) { setModeSwitches(switches); };
    Handlers.hooks.hideWarning = [this] { LabelWarning->hide(); };
    Handlers.hooks.checkFilesNeedful = [this](int codice, TModalitaQuiz mode, bool quiet) {
        return CheckFilesNeedful(codice, mode, quiet);
    };
    Handlers.hooks.wordsChanged = [this] { refreshTrees(); };
    loginServices().showOptions = [this] { ShowModal(); };
    loginServices().checkFilesNeedful = [this](int codice, TModalitaQuiz mode, bool quiet) {
        return CheckFilesNeedful(codice, mode, quiet);
    };
    archiveReadAhead().alsoAhead = [] { TCheckFiles::CheckSettingsAhead(); };

    Opzioni.hooks.windowShown = [this] { return isVisible(); };
    // Gives the texts as they stand in the fields, which may differ from the values in Opzioni
    // until BtOpzioniOkClick copies them over.
    Opzioni.hooks.editBoxes = [this] {
        return TSchoolTexts{EdAutoscuola->text(), EdCodiceAut->text(), EdCodiceIns->text()};
    };
    Opzioni.hooks.hideWindow = [this] { hide(); };
    Opzioni.hooks.showWarning = [this](const QString& text, const QString& hint) {
        LabelWarning->setText(text);
        LabelWarning->setToolTip(hint);
        LabelWarning->show();
    };

    connect(Param_EDisplay, &ParameterTree::entered, this, [this] { Handlers.Param_EDisplayEnter(); });
    connect(Param_EPath, &ParameterTree::entered, this, [this] { Handlers.Param_EPathEnter(); });
    connect(Param_EPath, &ParameterTree::menuChanged, this,
            [this](const QString& name, const QString& oldWord, const QString& newWord) {
                // Stored before the handler is called, so that a refreshTrees run from within it
                // already shows the new word and not the previous one.
                Handlers.PathTipePreset = newWord;
                Handlers.Param_EPathParamChanged(name, oldWord, newWord);
            });
    connect(Param_EPath, &ParameterTree::linkClicked, this,
            [this](const QString& href) { Handlers.Param_EPathParamClick(href); });
    connect(Param_EPath, &ParameterTree::customEdit, this,
            [this](const QString& name) { Handlers.Param_EPathParamCustomEdit(name); });
}

void TFormOpzioni::refreshTrees() {
    for (ParameterTree* tree : {Param_EDisplay, Param_EBase, Param_EPath, Param_EBakUpd})
        tree->refresh();
    // Comes after the refresh, so the word held by Handlers is the one left showing in the menu.
    Param_EPath->setMenuWord(folderconfig::PresetItem, Handlers.PathTipePreset);
}

bool TFormOpzioni::CheckFilesNeedful(int CodiceAllievo, TModalitaQuiz ModoQuiz, bool QuietMode) {
    TCheckFiles check;
    // A QPointer turns null if the report window is deleted while the check is still running; the
    // progress hook and the closing finish() test it for that reason. In quiet mode it stays null
    // from the start and no progress hook is set.
    QPointer<CheckFilesReport> report;
    if (!QuietMode) {
        report = new CheckFilesReport(this,
                                      QStringLiteral("    Check files e percorsi ") + CheckFilesRowFor(ModoQuiz).title);
        check.hooks.progress = [report](const QString& html) {
            if (report)
                report->setReport(html);
        };
    }
    check.hooks.registerReady = [this] { return Situazione.InitServer; };
    // Lets the check prepare the register itself when it is not ready. Tab 3 and the register tab
    // follow the outcome, so a late success makes them appear. On failure nothing is loaded and
    // the empty optional tells the check so; on success the caption of the loaded register is
    // returned.
    check.hooks.prepareRegister = [this]() -> std::optional<QString> {
        Situazione.InitServer = InitSituazioneAll();
        Pager_Impostazioni->setTabVisible(3, Situazione.InitServer);
        Pager_Impostazioni->setTabVisible(kRegisterPage, Situazione.InitServer);
        if (!Situazione.InitServer)
            return std::nullopt;
        LoadSituazione(2);
        return EpSituazione->caption();
    };
    const bool ok = check.CheckFilesNeedful(CodiceAllievo, ModoQuiz, QuietMode);
    if (report)
        report->finish();
    return ok;
}

void TFormOpzioni::ShowModal() {
    showModal(this);
}

void TFormOpzioni::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Handling them like a real showing would read the settings again and overwrite what
    // the user has typed but not yet saved.
    if (event->spontaneous())
        return;
    QApplication::instance()->installEventFilter(this);
    FormShow();
    m_fadePending = true;
    // Queued, so the fade starts from the event loop after the show event has been dealt with; run
    // directly, its loop would hold up the showing itself.
    QMetaObject::invokeMethod(this, &TFormOpzioni::FormActivate, Qt::QueuedConnection);
}

void TFormOpzioni::FormShow() {
    WriteLog({}, 5, QStringLiteral("TFormOpzioni.FormShow() > Show form opzioni"));
    // The size must be settled before the window is centred, because the position is worked out
    // from width() and height(). With the login window at x = 100 and 1200 wide, a window 986 wide
    // goes to 100 + (1200 - 986) / 2 = 207.
    ImpostaLayout(displayState().vtScreenMode);
    if (liveForm<TFormLogin>()) {
        move(liveForm<TFormLogin>()->x() + (liveForm<TFormLogin>()->width() - width()) / 2,
             liveForm<TFormLogin>()->y() + (liveForm<TFormLogin>()->height() - height()) / 2);
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->geometry().center() - rect().center());
    }

    // Read before AggiornaInterfaccia, which copies the school's name and codes from Opzioni into
    // the fields.
    Opzioni.RW_Opzioni(ofmRead, QStringLiteral("TFormOpzioni.FormShow"));
    Handlers.startShowing();
    AggiornaInterfaccia();
    CaricaInfoSistema();

    for (ParameterTree* tree : {Param_EDisplay, Param_EBase, Param_EBakUpd})
        tree->setItemHeight(30);
    Param_EPath->setItemHeight(23);
    Param_EPath->expandAll();
    Param_EPath->scrollToTop();
    refreshTrees();

    m_upperCase = Opzioni.Param_EBase.GetParameter(QStringLiteral("PLoginUppercase")) == QLatin1String("Abilitato");

    const bool server = OperateMode == omVtScServer;
    Pager_Impostazioni->setTabVisible(3, server);
    Pager_Impostazioni->setTabVisible(kRegisterPage, server);
    Pager_Impostazioni->setCurrentIndex(server ? kRegisterPage : 0);
    if (server)
        LoadSituazione(2);
    // A server whose register could not be prepared loses both server tabs again and opens on the
    // third page; ImpostaLayout shows LabelWarning under the same condition.
    if (server && !Situazione.InitServer) {
        Pager_Impostazioni->setTabVisible(3, false);
        Pager_Impostazioni->setTabVisible(kRegisterPage, false);
        Pager_Impostazioni->setCurrentIndex(2);
    }
    // Asks for the tab and not for the server mode, since a server without a ready register has
    // that tab hidden too and then needs the focus on OK.
    if (!Pager_Impostazioni->isTabVisible(kRegisterPage))
        BtOpzioniOk->setFocus();
    else if (GrAllievi->isEnabled())
        GrAllievi->setFocus();
}

void TFormOpzioni::ImpostaLayout(TvtScreenMode mode) {
    // Fixed: a page whose contents ask for more room must not widen the window past its layout.
    if (mode == smNormal)
        setFixedSize(986, kHeight);
    else if (mode == smFilm || mode == smWide)
        setFixedSize(1200, kHeight);
    else
        setFixedSize(width(), kHeight);
    const bool network = schoolNetwork(OperateMode);
    EdCodiceIns->setVisible(network);
    LabelCodiceIns->setVisible(network);
    btUscitaApp->setVisible(network);
    LabelWarning->setVisible(OperateMode == omVtScServer && !Situazione.InitServer);
    // The progress bars leave room beside them in their panels.
    for (auto [panel, bar] : {std::pair{PnBackup, PBarBackup}, std::pair{PnUpdate, PBarUpdate}})
        bar->setFixedWidth(panel->width() - 47);
}

void TFormOpzioni::AggiornaInterfaccia() {
    EdAutoscuola->setText(Opzioni.NomeAutoscuola);
    EdCodiceAut->setText(Opzioni.CodiceAutoscuola);
    EdCodiceIns->setText(Opzioni.CodiceInsegnante);
    // Just the school network modes leave a switch the user can move. In the other modes handled
    // here the switches are disabled and merely show the mode.
    switch (OperateMode) {
    case omVtScServer:
    case omVtScClient:
    case omCustomScool:
        networkCaptions(SlModoOperativo);
        SlModoOperativo->show();
        SlModoOperativo->setEnabled(true);
        SlModoAlternativo->hide();
        // omCustomScool has no position of its own: anything but omVtScServer shows as CLIENT.
        SlModoOperativo->setOn(OperateMode == omVtScServer);
        break;
    case omStandAlone:
    case omVtHome:
        SlModoOperativo->hide();
        SlModoAlternativo->show();
        SlModoOperativo->setOn(OperateMode == omVtHome);
        SlModoAlternativo->setOn(OperateMode == omVtHome);
        if (OperateMode == omStandAlone)
            SlModoOperativo->setOffCaption(QStringLiteral("StandAlone"));
        SlModoOperativo->setEnabled(false);
        SlModoAlternativo->setEnabled(false);
        break;
    case omCustomKey:
        SlModoOperativo->show();
        SlModoAlternativo->hide();
        SlModoOperativo->setOn(true);
        SlModoOperativo->setOnCaption(QStringLiteral("KEY"));
        SlModoOperativo->setEnabled(false);
        SlModoAlternativo->setEnabled(false);
        break;
    default:
        break;
    }
}

void TFormOpzioni::setModeSwitches(const TModeSwitches& switches) {
    using Shown = TModeSwitches::Shown;
    if (switches.shown == Shown::Unchanged)
        return;
    const bool network = switches.shown == Shown::ServerClient;
    if (network)
        networkCaptions(SlModoOperativo);
    SlModoOperativo->setVisible(network);
    SlModoAlternativo->setVisible(!network);
    // The position is optional: when it is absent, the switch made visible above keeps the one it
    // had.
    if (switches.on)
        (network ? SlModoOperativo : SlModoAlternativo)->setOn(*switches.on);
}

void TFormOpzioni::CaricaInfoSistema() {
    InfoSistema.CaricaInfoSistema(liveForm<TFormLogin>() && liveForm<TFormLogin>()->VtVersion
                                      ? liveForm<TFormLogin>()->VtVersion->text()
                                      : QString());
    // A field is matched to its edit box by name. QHash::value gives null for a name without a
    // box, and such a field is skipped.
    for (const QList<TInfoField>* list : {&InfoSistema.Param_Info1, &InfoSistema.Param_Info2})
        for (const TInfoField& field : *list)
            if (QLineEdit* edit = InfoFields.value(field.name))
                edit->setText(field.value);
}

void TFormOpzioni::SlModoOperativoStateChanged(bool on) {
    LabelWarning->setText(
        QString::fromUtf8("Attenzione! cambiando modalità operativa vanno ridefiniti i relativi percorsi e cartelle."));
    LabelWarning->setToolTip(QStringLiteral("Selezionare i percorsi corretti e/o cliccare \"Preset paths\" ed "
                                            "eventualmente cliccare poi su \"Check files\""));
    LabelWarning->show();
    const QString server = QStringLiteral("Varisten server");
    const QString client = QStringLiteral("Varisten client");
    // Moving the switch is passed on as a change of the preset from one word to the other:
    // switching on gives client as the old word and server as the new one. OperateMode is assigned
    // after the call, so the handler starts with the former mode still in place. The new mode
    // holds at once, without waiting for OK.
    Handlers.Param_EPathParamChanged(folderconfig::PresetItem, on ? client : server, on ? server : client);
    OperateMode = on ? omVtScServer : omVtScClient;
    QCoreApplication::processEvents();
}

void TFormOpzioni::FormActivate() {
    // One showing fades once: the flag is set by showEvent and withdrawn by FormClose, so a queued
    // call that arrives after the window was closed does nothing.
    if (!m_fadePending)
        return;
    m_fadePending = false;
    const bool minimal =
        Opzioni.Param_EDisplay.GetParameter(QStringLiteral("PGraphPerform")) == QLatin1String("Minime");
    const int step = minimal ? 25 : 15;
    const int pause = minimal ? 0 : 2;
    if (displayOption("PImgsFormsFade") == QLatin1String("Abilitata") && windowOpacity() < 1.0) {
        // Step 15 gives 18 frames, from 0 to 255. Step 25 gives 11 and ends at 250, an opacity of
        // about 0.98, which the assignment after the loop completes. The loop stops early if the
        // window is hidden meanwhile.
        for (int v = 0; v <= 255 && isVisible(); v += step) {
            setWindowOpacity(v / 255.0);
            repaint();
            if (pause > 0)
                TrkToolsText::Delay(pause);
        }
    }
    // Needed without the fade as well: the opacity is still 0 from the constructor or from
    // FormClose, and the window would stay invisible.
    setWindowOpacity(1.0);
    if (liveForm<TFormLogin>())
        liveForm<TFormLogin>()->WiewOperation({}, 0, 0);
    QCoreApplication::processEvents();
}

void TFormOpzioni::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    FormClose();
}

void TFormOpzioni::FormClose() {
    // The filter sits on the whole application, so it is taken off while the window is closed and
    // put back by the next showEvent.
    QApplication::instance()->removeEventFilter(this);
    m_fadePending = false;
    setWindowOpacity(0);
    if (liveForm<TFormLogin>() && liveForm<TFormLogin>()->isVisible() && liveForm<TFormLogin>()->TimerActivate)
        liveForm<TFormLogin>()->TimerActivate->start();
    WriteLog({}, 5, QStringLiteral("TFormOpzioni.FormClose() > Close form opzioni"));
}

void TFormOpzioni::Pager_ImpostazioniChange(int index) {
    // Leaving the register page puts its detail state back to dtmDetail, the state pageKeysAllowed
    // requires before digits may change the page from there.
    if (index != kRegisterPage)
        Situazione.DetailStatus = dtmDetail;
}

void TFormOpzioni::EdCodiceInsDblClick() {
    EdCodiceIns->setEchoMode(EdCodiceIns->echoMode() == QLineEdit::Password ? QLineEdit::Normal : QLineEdit::Password);
}

void TFormOpzioni::BtOpzioniOkClick() {
    bool saved = false;
    // Copied before the settings are written, so the question and the steps after closing act on
    // the same value even if writing changes the request.
    const bool restart = Opzioni.RestartRequest;
    int answer = 0;
    if (restart)
        answer = messages().DialogQuery(
            this, pmaRight,
            {QStringLiteral("Riavvio di Vantorigo"),
             QStringLiteral("Attenzione, alcune impostazioni effettuate saranno attive solo dalla prossima apertura "
                            "dell'applicazione."),
             QStringLiteral("Premere \"Si\" per riavviare Vantorigo ed attuare le modifiche ora, premere \"No\" per "
                            "rimandare l'operazione."),
             QStringLiteral("[TFormOpzioni.BtOpzioniOkClick()]")});
    // Saved whatever the answer above was: "No" puts off the restart, not the changes.
    Opzioni.NomeAutoscuola = EdAutoscuola->text();
    Opzioni.CodiceAutoscuola = EdCodiceAut->text();
    Opzioni.CodiceInsegnante = EdCodiceIns->text();
    Opzioni.RW_Opzioni(ofmWrite, QStringLiteral("TFormOpzioni.BtOpzioniOkClick"));
    saved = true;
    close();
    if (restart) {
        if (displayOption("PImgsFormsFade") != QLatin1String("Abilitata")) {
            if (liveForm<TFormBlend>())
                liveForm<TFormBlend>()->close();
            if (displayState().BackFormAttivo)
                windowTools._NormalForms();
            displayState().BackFormAttivo = false;
            if (liveForm<TFormLogin>())
                liveForm<TFormLogin>()->raise();
        }
        if (answer == MessageService::mrOk && liveForm<TFormLogin>())
            liveForm<TFormLogin>()->close();
    }
    WriteLog({}, 5,
             QStringLiteral("TFormOpzioni.BtOpzioniOkClick() > Click OK su opzioni - Save: ") +
                 (saved ? QStringLiteral("True") : QStringLiteral("False")));
}

void TFormOpzioni::BtOpzioniAnnullaClick() {
    WriteLog({}, 5, QStringLiteral("TFormOpzioni.BtOpzioniAnnullaClick() > Click Annulla su opzioni"));
    // Pairs each global folder with its copy in Opzioni, and the loop writes the copies back. The
    // names match except for the first pair, where PathRdb takes tmp_PathVrz. The settings file is
    // not written here, and the next showing reads it again.
    const std::pair<QString*, const QString*> folders[] = {
        {&installPaths().PathRdb, &Opzioni.tmp_PathVrz}, {&installPaths().PathMst, &Opzioni.tmp_PathMst},
        {&installPaths().PathAll, &Opzioni.tmp_PathAll}, {&installPaths().PathStu, &Opzioni.tmp_PathStu},
        {&installPaths().PathVrp, &Opzioni.tmp_PathVrp}, {&installPaths().PathSgn, &Opzioni.tmp_PathSgn},
        {&installPaths().PathFot, &Opzioni.tmp_PathFot}, {&installPaths().PathLib, &Opzioni.tmp_PathLib},
        {&installPaths().PathCrs, &Opzioni.tmp_PathCrs}, {&installPaths().PathVid, &Opzioni.tmp_PathVid},
        {&installPaths().PathAud, &Opzioni.tmp_PathAud}, {&installPaths().PathHtm, &Opzioni.tmp_PathHtm},
        {&installPaths().PathBak, &Opzioni.tmp_PathBak},
    };
    for (const auto& [global, copy] : folders)
        *global = *copy;
    close();
}

void TFormOpzioni::btUscitaAppClick() {
    WriteLog({}, 5, QStringLiteral("btUscitaAppClick() > Uscita dall'applicazione da tasto opzioni"));
    close();
    if (liveForm<TFormLogin>())
        liveForm<TFormLogin>()->close();
}

bool TFormOpzioni::pageKeysAllowed() const {
    const bool registerActive = Pager_Impostazioni->currentIndex() == kRegisterPage;
    if (registerActive && Situazione.DetailStatus != dtmDetail)
        return false;
    if (PnRicerca->isVisible())
        return false;
    // A digit typed into any text field belongs to the text.
    return !qobject_cast<QLineEdit*>(QApplication::focusWidget());
}

// Decides in order: the power-off keys, the register, Esc, then the page digits. True swallows the
// key; false lets the focused control receive it.
bool TFormOpzioni::previewKey(QKeyEvent* event) {
    const bool escape = event->key() == Qt::Key_Escape;
    // Tested ahead of registerKey and of plain Esc, which would otherwise take the combination as
    // an ordinary Esc.
    if (escape && rkTools.CtrlKeyPressed(VK_CONTROL) && rkTools.CtrlKeyPressed(VK_MENU)) {
        if (powerOffOrder)
            powerOffOrder();
        return true;
    }
    if (registerKey(event))
        return true;
    if (escape) {
        // Esc first closes the editor of a tree row being typed in.
        QWidget* focus = QApplication::focusWidget();
        if (qobject_cast<QLineEdit*>(focus) && focus != EdAutoscuola && focus != EdCodiceAut && focus != EdCodiceIns)
            return false;
        BtOpzioniAnnullaClick();
        return true;
    }
    const QString text = event->text();
    // Digits 1 to 5 stand for page indexes 0 to 4, so "4" opens index 3. The digit of a hidden tab
    // is swallowed without changing the page.
    if (text.size() == 1 && text.at(0) >= QLatin1Char('1') && text.at(0) <= QLatin1Char('5')) {
        if (!pageKeysAllowed())
            return false;
        const int page = text.at(0).digitValue() - 1;
        if (Pager_Impostazioni->isTabVisible(page))
            Pager_Impostazioni->setCurrentIndex(page);
        return true;
    }
    return false;
}

bool TFormOpzioni::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick && (watched == LabelCodiceIns || watched == EdCodiceIns)) {
        EdCodiceInsDblClick();
        // On the label the double click ends here. On the edit box it goes on, so the box still
        // does its own double-click handling.
        return watched == LabelCodiceIns;
    }
    if (event->type() == QEvent::MouseButtonDblClick && watched == LbInternet) {
        LbInternetDblClick();
        return true;
    }
    // The window sees every key before its controls do.
    if (event->type() == QEvent::KeyPress && isVisible()) {
        // The filter sees events of all the application's objects. The cast drops those that are
        // not widgets, such as the QWindow a key reaches first, and the window() test leaves
        // dialogs opened over this one their own keys.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() == this)
            return previewKey(static_cast<QKeyEvent*>(event));
    }
    // Releases go to the register alone. registerKey thus receives both presses and releases, and
    // the event's type is what tells them apart.
    if (event->type() == QEvent::KeyRelease && isVisible()) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() == this)
            return registerKey(static_cast<QKeyEvent*>(event));
    }
    return QWidget::eventFilter(watched, event);
}

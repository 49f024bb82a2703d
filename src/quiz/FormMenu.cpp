/*
 * Runs the main menu. Clicks and keys change a MenuModel through act, and syncView then copies the
 * model's looks to the widgets, so the choice lives in the model alone. The window is kept between
 * showings; prepareFirstPicture makes and draws it ahead, and releaseFirstPicture gives that
 * memory back. A showing runs showEvent, then FormShow for counts and texts, then FormActivate for
 * the fade and the notices. OK and log-out merely close the window: SelezioneMenuGenerale waits
 * for that, reads the choice from the model and acts on a menu left without one.
 */
#include "quiz/FormMenu.h"

#include "core/FormatSettings.h"
#include "core/Globals.h"
#include "core/InstallPaths.h"
#include "core/Log.h"
#include "core/MessageService.h"
#include "core/ProgramLanguage.h"
#include "core/StudentSession.h"
#include "core/TextTable.h"
#include "engine/ConteggioDomande.h"
#include "engine/MenuContents.h"
#include "platform/Clock.h"
#include "platform/Compositing.h"
#include "platform/PropertyNotices.h"
#include "platform/Shell.h"
#include "quiz/FormSimVr.h"
#include "quiz/HiddenOptionsOpener.h"
#include "quiz/MenuFirstPicture.h"
#include "quiz/MenuOptionsPanel.h"
#include "settings/Opzioni.h"
#include "shell/FormBlend.h"
#include "shell/FormLogin.h"
#include "shell/FrmDebug.h"
#include "toolbox/TrkTools.h"
#include "toolbox/ui/WindowTools.h"
#include "widgets/BadgeButton.h"
#include "widgets/BalloonTip.h"
#include "widgets/BgrColor.h"
#include "widgets/ExpanderPanel.h"
#include "widgets/ModalShow.h"
#include "widgets/SmoothPanel.h"
#include "widgets/WindowFade.h"
#include "widgets/WindowMemory.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmapCache>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace {

constexpr int kWidth = 716;
constexpr int kGroupWidth = 528;
const QString kBalloonTitle = QStringLiteral("Vantorigo");
const QColor kBalloonBack = colorFromBgr(15463405);
const QColor kBalloonText = colorFromBgr(5865571);

QString option(const TOptionGroup& group, const char* name) {
    return group.GetParameter(QLatin1String(name));
}

bool folderExists(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isDir();
}

// Multimedia lessons belong to the car and moped licences, not to the professional ones.
bool multimediaAllowed(TModalitaQuiz mode) {
    // The comparisons rely on the order of the enumerators: a mode inserted between two of these
    // bounds counts as professional without any change here.
    const bool professional =
        (mode >= mqSuperC1 && mode <= mqSuperDx) || (mode >= mqOld1M && mode <= mqCqc5B) || mode == mqCapB;
    return !professional;
}

BadgeButton* menuButton(QWidget* parent, const char* name) {
    auto* button = new BadgeButton(parent);
    button->setObjectName(QLatin1String(name));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(16);
    font.setBold(true);
    button->setFont(font);
    return button;
}

QPushButton* commandButton(QWidget* parent, const char* name) {
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    // The command buttons never take the keyboard, so key releases are left to the form's
    // keyReleaseEvent.
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(132, 44);
    button->setStyleSheet(QStringLiteral(
        "QPushButton { font: bold 11pt 'Arial'; border: 1px solid rgb(120, 150, 105); border-radius: 8px;"
        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 rgb(224, 241, 207), stop:1 rgb(176, 202, 164)); }"
        "QPushButton:pressed { background: white; }"));
    return button;
}

// Colours come from the model as whole numbers in blue-green-red order and are converted here.
void applyLook(BadgeButton* button, const MenuModel::Look& look) {
    button->setColor(colorFromBgr(look.color));
    button->setTextColor(colorFromBgr(look.text));
    button->setEnabled(look.enabled);
    button->setBadge(look.badge);
}

void applyPanel(ExpanderPanel* panel, const MenuModel::Panel& state) {
    panel->setEnabled(state.enabled);
    panel->setExpanded(state.expanded);
    panel->setLocked(state.locked);
}

} // namespace

TFormMenu::TFormMenu() : RegisteredForm() {
    setObjectName(QStringLiteral("FormMenu"));
    setMouseTracking(true);
    setAttribute(Qt::WA_TranslucentBackground);
    resize(kWidth, 594);

    SpMenu = new SmoothPanel(this);
    SpMenu->setObjectName(QStringLiteral("SpMenu"));
    SpMenu->setShapesWindow(true);
    SpMenu->setFrameKeptWhenHidden(true);
    SpMenu->setMouseTracking(true);
    LbListato = new QLabel(SpMenu);
    LbListato->setObjectName(QStringLiteral("LbListato"));
    LbListato->setStyleSheet(QStringLiteral("font: bold 10pt 'Arial'; color: rgb(68, 87, 60);"));
    SpGroupEp = new SmoothPanel(SpMenu);
    SpGroupEp->setObjectName(QStringLiteral("SpGroupEp"));
    SpGroupEp->setColors(QColor(252, 253, 246), QColor(228, 238, 214));
    SpGroupEp->setFrameKeptWhenHidden(true);

    EpBase = new ExpanderPanel(QString(), SpGroupEp);
    EpBase->setObjectName(QStringLiteral("EpBase"));
    const char* baseNames[4] = {"BtNormali", "BtDifficili", "BtDubbie", "BtErrori"};
    for (int i = 0; i < 4; ++i) {
        baseButtons[i] = menuButton(EpBase, baseNames[i]);
        EpBase->addButton(baseButtons[i]);
        // Buttons do not change themselves: the click goes to the model by index, and act then
        // redraws all of them, since one choice can alter the others. The order of the names must
        // match the model's base array.
        connect(baseButtons[i], &BadgeButton::clicked, this, [this, i] { act([this, i] { menu.baseClick(i); }); });
    }
    asbArgomenti = menuButton(EpBase, "asbArgomenti");
    asbMisto = menuButton(EpBase, "asbMisto");
    for (BadgeButton* orderButton : {asbArgomenti, asbMisto}) {
        orderButton->setBadgeVisible(false);
        EpBase->addButton(orderButton);
    }
    connect(asbArgomenti, &BadgeButton::clicked, this, [this] { act([this] { menu.orderClick(0); }); });
    connect(asbMisto, &BadgeButton::clicked, this, [this] { act([this] { menu.orderClick(1); }); });
    EpEsame = new ExpanderPanel(QString(), SpGroupEp);
    EpEsame->setObjectName(QStringLiteral("EpEsame"));
    examButton = menuButton(EpEsame, "BtEsame");
    EpEsame->addButton(examButton);
    connect(examButton, &BadgeButton::clicked, this, [this] { act([this] { menu.examButtonClick(); }); });
    EpMultimedia = new ExpanderPanel(QString(), SpGroupEp);
    EpMultimedia->setObjectName(QStringLiteral("EpMultimedia"));
    const char* mediaNames[2] = {"BtIncroci", "BtVideo"};
    for (int i = 0; i < 2; ++i) {
        multimediaButtons[i] = menuButton(EpMultimedia, mediaNames[i]);
        multimediaButtons[i]->setBadgeVisible(false);
        EpMultimedia->addButton(multimediaButtons[i]);
        connect(multimediaButtons[i], &BadgeButton::clicked, this,
                [this, i] { act([this, i] { menu.multimediaClick(i); }); });
    }
    connect(EpBase, &ExpanderPanel::headerClicked, this, [this] { act([this] { menu.baseHeaderClick(); }); });
    connect(EpEsame, &ExpanderPanel::headerClicked, this, [this] { act([this] { menu.examHeaderClick(); }); });
    connect(EpMultimedia, &ExpanderPanel::headerClicked, this,
            [this] { act([this] { menu.multimediaHeaderClick(); }); });
    LbGroupEp = new QLabel(SpGroupEp);
    LbGroupEp->setObjectName(QStringLiteral("LbGroupEp"));
    // This label lies over all the panels, raised there by layoutPanels, so it must let the mouse
    // through or no entry could be clicked.
    LbGroupEp->setAttribute(Qt::WA_TransparentForMouseEvents);
    LbGroupEp->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    LbGroupEp->setStyleSheet(QStringLiteral("color: rgb(160, 60, 30);"));

    BtOk = commandButton(SpMenu, "BtOk");
    BtRisultati = commandButton(SpMenu, "BtRisultati");
    BtOpzioni = commandButton(SpMenu, "BtOpzioni");
    BtGuida = commandButton(SpMenu, "BtGuida");
    BtLogOut = commandButton(SpMenu, "BtLogOut");
    connect(BtOk, &QPushButton::clicked, this, &TFormMenu::BtOkClick);
    connect(BtLogOut, &QPushButton::clicked, this, &TFormMenu::BtLogOutClick);
    connect(BtRisultati, &QPushButton::clicked, this, &TFormMenu::BtRisultatiClick);
    connect(BtGuida, &QPushButton::clicked, this, &TFormMenu::BtGuidaClick);
    IconContentKey = new QLabel(SpMenu);
    IconContentKey->setObjectName(QStringLiteral("IconContentKey"));
    IconContentKey->setFixedSize(64, 64);
    IconContentKey->installEventFilter(this);

    SpOpzioni = new MenuOptionsPanel(this, SpMenu);
    SpOpzioni->hide();
    connect(BtOpzioni, &QPushButton::clicked, SpOpzioni, &MenuOptionsPanel::BtOpzioniClick);
    new HiddenOptionsOpener(BtOpzioni);

    BtGuida->hide();
    IconContentKey->hide();
    EpBase->setExpanded(false);
    menu.AzzeraSelezione();
    // Goes before syncView, which ends in layoutPanels and needs the width that applyEdition gives
    // SpGroupEp.
    applyEdition();
    syncView();
    publishForm();
}

// The position is set before the window may be made again, so that it is made where it opens.
// SelezioneMenuGenerale counts on this returning only when the menu has closed.
void TFormMenu::ShowModal() {
    placeOnScreen();
    matchTheDesktop();
    showModal(this);
}

void TFormMenu::matchTheDesktop() {
    const bool translucent = platform::windowTranslucency();
    if (testAttribute(Qt::WA_TranslucentBackground) == translucent)
        return;
    // Whether a window can be see-through is fixed when it is made on the display: one made for
    // the other kind of desktop is made again.
    const bool made = testAttribute(Qt::WA_WState_Created);
    // Only a window already made has to be made again; otherwise the first showing makes it with
    // the attributes set below.
    if (made)
        destroy();
    setAttribute(Qt::WA_TranslucentBackground, translucent);
    // An opaque window has its background laid first, so that the panel's soft edges blend over
    // the same colour at every paint.
    setAttribute(Qt::WA_NoSystemBackground, translucent);
    if (made)
        makeWindow();
}

void TFormMenu::makeWindow() {
    // Asking for the id forces the native window to be made, which is what gives windowHandle
    // something to return on the next line.
    winId();
    platform::stopPropertyNotices(windowHandle());
}

void TFormMenu::placeOnScreen() {
    // Puts the window's centre on the screen's centre: a 716 x 594 menu on a 1920 x 1080 screen at
    // the origin goes to 959 - 357 = 602 across and 539 - 296 = 243 down.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

// Gives, in screen coordinates, what the menu hides completely. On a desktop with translucency it
// is empty, because what lies beneath can show through. The position must be final first, so
// SelezioneMenuGenerale calls placeOnScreen before it asks.
QRegion TFormMenu::coveredArea() const {
    if (platform::windowTranslucency())
        return {};
    return SpMenu->windowShape().translated(pos());
}

void TFormMenu::prepareFirstPicture() {
    // A menu on the screen already has its picture, and making its window again would take it away
    // from under the student.
    if (isVisible())
        return;
    // The edition is known once the start is over; the options panel's styles are set for it.
    applyEdition();
    SpOpzioni->applyEdition(m_stickEdition);
    AggiornaTesti();
    // Has the style sheets worked out now; otherwise that would be left for the first showing.
    ensurePolished();
    // The window is made on the display now, where it opens, with the memory its picture is drawn
    // in, and each page of that memory is fetched once, its content kept: Return then only maps the
    // window and paints. A window moved after it was made would be moved again as it shows, and
    // the display's answer to that move asks for its frame anew, four waits for the display before
    // the first picture. Whether the desktop composites is asked once too: the answer is kept
    // until the display tells of a change, and Return finds it. Its showing sets its state as a
    // modal window, and the toolkit would ask the display for that state back once it is mapped, a
    // wait before the first picture: the menu, frameless and fixed, takes no notice of it.
    placeOnScreen();
    matchTheDesktop();
    makeWindow();
    fetchWindowMemory(this);
    platform::windowTranslucency();
    MenuFirstPicture(this, {EpBase, EpEsame, EpMultimedia}).draw();
    // The model's badges and looks come back.
    syncView();
}

// The counterpart of prepareFirstPicture: gives up the native window, the panels' pictures and the
// shared cache. The form and its model stay, and the next showing or preparation makes the window
// anew.
void TFormMenu::releaseFirstPicture() {
    if (isVisible())
        return;
    destroy();
    for (SmoothPanel* panel : findChildren<SmoothPanel*>())
        panel->dropPictures();
    // The entries' pictures of every look are in the shared cache; what other windows still show
    // is drawn again as they paint.
    QPixmapCache::clear();
}

// The path of a choice: the model changes first, the widgets follow, and only then is the next
// window prepared from the new state. Code that changes the model elsewhere has to call syncView
// itself.
void TFormMenu::act(const std::function<void()>& action) {
    action();
    syncView();
    prepareChosenWindow();
}

void TFormMenu::prepareChosenWindow() {
    // Relies on the practice choices standing next to each other in the enumeration, from
    // msNormali to msErrori.
    const bool practice = menu.OutMenuSs >= msNormali && menu.OutMenuSs <= msErrori;
    if (!practice || !liveForm<TFormSimVr>())
        return;
    // On the event loop's next pass, after the choice's own picture: the student reads it and
    // goes on to OK meanwhile.
    QTimer::singleShot(0, this, [] {
        // Asked again, because the quiz form may have gone between the choice and this later pass.
        if (liveForm<TFormSimVr>())
            liveForm<TFormSimVr>()->prepareFirstPicture();
    });
}

// Copies the whole model to the widgets and not just what changed, so it can be called at any time
// and any number of times with the same outcome.
void TFormMenu::syncView() {
    for (int i = 0; i < 4; ++i)
        applyLook(baseButtons[i], menu.base[i]);
    applyLook(asbArgomenti, menu.order[0]);
    applyLook(asbMisto, menu.order[1]);
    applyLook(examButton, menu.exam);
    for (int i = 0; i < 2; ++i)
        applyLook(multimediaButtons[i], menu.multimedia[i]);
    applyPanel(EpBase, menu.EpBase);
    applyPanel(EpEsame, menu.EpEsame);
    applyPanel(EpMultimedia, menu.EpMultimedia);
    const bool examGreyed = !menu.exam.enabled;
    EpEsame->setCaptionColors(colorFromBgr(examGreyed ? 8699308 : 3954500),
                              colorFromBgr(examGreyed ? 10930365 : 5997672));
    // The notice is laid over the whole group, and the six line breaks push it down from the top
    // edge. An empty text leaves the label in place but unseen.
    LbGroupEp->setText(menu.esauriteShown ? QStringLiteral("<FONT size=\"20\" face=\"Arial\"><B><P align=\"center\">") +
                                                QStringLiteral("<BR>").repeated(6) +
                                                tableText(Txt::DomandeEsaurite, studentSession().IdLingua) +
                                                QStringLiteral("</P></B></FONT>")
                                          : QString());
    BtOk->setEnabled(menu.okEnabled);
    QPalette palette = BtOk->palette();
    palette.setColor(QPalette::ButtonText, colorFromBgr(menu.okEnabled ? 1067683 : 7974634));
    BtOk->setPalette(palette);
    // Comes last, because expanding or collapsing a panel changes its height and so the place of
    // those below it.
    layoutPanels();
}

// Stacks the panels with 10 pixels between them: with heights 200 and 60 in the first two, they
// start at 12, 222 and 292.
void TFormMenu::layoutPanels() {
    int y = 12;
    for (ExpanderPanel* panel : {EpBase, EpEsame, EpMultimedia}) {
        // isHidden tells whether the panel itself was hidden. isVisible would be false for every
        // panel while the menu is not on the screen, and the layout made ahead of the first
        // showing would come out empty.
        if (panel->isHidden())
            continue;
        panel->setGeometry(12, y, SpGroupEp->width() - 24, panel->height());
        y += panel->height() + 10;
    }
    LbGroupEp->setGeometry(0, 0, SpGroupEp->width(), SpGroupEp->height());
    LbGroupEp->raise();
}

void TFormMenu::applyEdition() {
    // Read again at each call, since the menu outlives a single showing. The member then serves
    // the code that runs after the layout.
    m_stickEdition = OperateMode == omCustomKey;
    const int height = m_stickEdition ? 604 : 594;
    resize(kWidth, height);
    SpMenu->setGeometry(0, 0, kWidth, height);
    LbListato->setGeometry(22, SmoothPanel::kCaptionHeight + 4, kGroupWidth, 20);
    // Set before the buttons, which are placed from this group's right and bottom edges.
    SpGroupEp->setGeometry(14, SmoothPanel::kCaptionHeight + 24, kGroupWidth, m_stickEdition ? 541 : 528);
    EpMultimedia->setVisible(!m_stickEdition);
    IconContentKey->setVisible(m_stickEdition);
    BtGuida->setVisible(m_stickEdition);
    const int x = SpGroupEp->geometry().right() + 20;
    int y = SpGroupEp->y() + 10;
    for (QPushButton* button : {BtOk, BtRisultati, BtOpzioni, BtGuida}) {
        button->move(x, y);
        // A hidden guide button takes no room: the icon comes 178 pixels below the first button
        // without it and 234 with it.
        y += button->isHidden() ? 0 : 56;
    }
    IconContentKey->move(x + 34, y + 10);
    BtLogOut->move(x, SpGroupEp->geometry().bottom() - BtLogOut->height() - 8);
    if (SpOpzioni)
        SpOpzioni->placeOver(SpGroupEp->geometry(), m_stickEdition);
}

void TFormMenu::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A spontaneous show event comes from the window system, for instance when a minimised window
    // returns. The menu is then still in use, and its choice must not be reset.
    if (event->spontaneous())
        return;
    // Clear from its first frame only when it fades in; otherwise that frame is the finished menu.
    // Asked once per showing: the answer costs a round trip to the display, which would wait
    // for the display's work on the windows beneath just before the menu's first picture.
    m_fadesThisShowing = fadesIn();
    setWindowOpacity(m_fadesThisShowing ? 0.0 : 1.0);
    // Set for each showing; the first paint leads to clearLoginStatus, which takes it down again.
    m_loginStatusShown = true;
    FormShow();
    // Left to the event loop, so that the window is shown before the fade and the balloon notices
    // start.
    QTimer::singleShot(0, this, &TFormMenu::FormActivate);
}

// Brings the model up to date for this showing. Edition, folders and order option go in before the
// counts are applied, finishShow completes the model, and the texts and the cleared selection come
// after that.
void TFormMenu::FormShow() {
    menu.beginShow();
    if (QApplication::instance())
        windowTools.HideBalloonTip();
    WriteLog({}, 5,
             QStringLiteral("TFormMenu.FormShow() > Show form del Menu principale - ModalitàQuiz: ") +
                 enumName(studentSession().ModoQuiz));
    numMaxSkede = GetNumMaxFSchede(studentSession().ModoQuiz);

    menu.stickEdition = OperateMode == omCustomKey;
    const bool mediaFolders = folderExists(installPaths().PathCrs) || folderExists(installPaths().PathVid);
    menu.mediaPresent = mediaFolders;
    menu.ordineArgomento = option(Opzioni.Param_EBase, "POrdineArgomento");
    const MenuModel::ExamConstraint constraint =
        MenuModel::constraintFor(OperateMode, option(Opzioni.Param_EBase, "PPostBaseTypSimEs"),
                                 option(Opzioni.Param_EBase, "PPostBaseDomSimEs"));
    LeggiDomandeRimanenti(constraint.base, constraint.minDomande, numMaxSkede);

    // Chooses the icon's picture: 5 when at least one contents folder exists, 4 when none does. It
    // is kept because VerificaNuoviContenuti shows another picture for a while and then returns to
    // this one.
    IndexCnt = VerificaContenuti(false, false) ? 5 : 4;
    // Only the stick edition shows the contents' icon.
    if (menu.stickEdition)
        SettaIconaContenuti(IndexCnt);

    const bool allowed = multimediaAllowed(studentSession().ModoQuiz);
    // mediaPresent above looks at the folders alone; here the licence counts as well, so a
    // professional mode gets no multimedia entries even when the folders exist.
    menu.finishShow(allowed && folderExists(installPaths().PathCrs), allowed && folderExists(installPaths().PathVid));
    applyEdition();
    if (SpOpzioni)
        SpOpzioni->applyEdition(m_stickEdition);

    SettaNomiCalendario();
    AggiornaTesti();
    AzzeraSelezione();
    studentSession().InfoCustomAllievo.LastAppLogin = platform::clock().now();
    if (liveForm<TFormLogin>()) {
        // The login form outlives this showing, so its two entry fields are emptied and nothing
        // typed is left for the next login.
        liveForm<TFormLogin>()->EdUser->clear();
        liveForm<TFormLogin>()->EdKey->clear();
    }
    raise();
}

// Counts the questions over the student's whole archive and passes them to the model with the
// exam's limits. Without an open archive the model gets no new counts, and the log line says
// False.
void TFormMenu::LeggiDomandeRimanenti(TTipoSequenza TipoBase, int MinDomande, int MaxSchede) {
    ClientDataSet* archive = liveForm<TFormSimVr>() ? liveForm<TFormSimVr>()->Session().CdsAllievo() : nullptr;
    bool counted = false;
    if (archive && archive->Active()) {
        // Holds back whatever is bound to the archive while the count runs through it.
        archive->DisableControls();
        // Taken while the filter still stands and gone back to only after the filter is restored,
        // so the archive is left on the same record in the same view.
        const ClientDataSet::Bookmark bookmark = archive->GetBookmark();
        const bool wasFiltered = archive->Filtered();
        archive->SetFiltered(false);
        TConteggioDomande counts;
        // The count also gets the date six months back from now as its limit.
        const bool ok = ConteggioTotali(archive, counts, platform::clock().now().addMonths(-6));
        if (ok)
            menu.applyCounts(counts, {TipoBase, MinDomande}, MaxSchede);
        archive->SetFiltered(wasFiltered);
        archive->GotoBookmark(bookmark);
        archive->EnableControls();
        // By now the archive is as it was found. A failed count leaves the model's earlier numbers
        // and skips the log line.
        if (!ok)
            return;
        counted = true;
    }
    WriteLog({}, 5,
             QStringLiteral("TFormMenu.LeggiDomandeRimanenti > Conteggio domande in archivio = ") +
                 (counted ? QStringLiteral("True") : QStringLiteral("False")));
}

void TFormMenu::SettaLinguaggio(int NuovaLingua) {
    if (NuovaLingua == studentSession().IdLingua)
        return;
    WriteLog({}, 5,
             QStringLiteral("TFormMenu.SettaLinguaggio() > Cambia lingua corrente [%1] in [%2]")
                 .arg(studentSession().IdLingua)
                 .arg(NuovaLingua));
    studentSession().IdLingua = NuovaLingua;
    AggiornaTesti();
}

// Renews all captions in the session's language, from the form down to the options panel. It can
// run while the menu is hidden, as prepareFirstPicture does.
void TFormMenu::AggiornaTesti() {
    const auto text = [](Txt row) { return tableText(row, studentSession().IdLingua); };
    SpMenu->setCaption(text(Txt::MenuGenerale) + QStringLiteral(" - ") +
                       studentSession().InfoCustomAllievo.Cogn_Allievo + QLatin1Char(' ') +
                       studentSession().InfoCustomAllievo.Nome_Allievo);
    LbListato->setText(text(Txt::Listato) + DescrizioneModalita(studentSession().ModoQuiz));
    EpBase->setCaption(text(Txt::MenuEsercitazioniBase));
    // The rows must stand in the order of baseButtons, since caption and button are matched by
    // index.
    const Txt baseRows[4] = {Txt::MenuDomandeNormali, Txt::MenuDomandeDifficili, Txt::MenuDomandeDubbie,
                             Txt::MenuDomandePerErrori};
    for (int i = 0; i < 4; ++i)
        baseButtons[i]->setText(text(baseRows[i]));
    asbArgomenti->setText(text(Txt::MenuOrdinatePerArgomenti));
    asbMisto->setText(text(Txt::MenuMischiateMisto));
    EpEsame->setCaption(text(Txt::MenuSimulazioneEsame));
    examButton->setText(text(Txt::MenuSchedeFacSimileEsame));
    EpMultimedia->setCaption(text(Txt::MenuContributiMultimediali));
    multimediaButtons[0]->setText(text(Txt::MenuIncrociAnimati));
    multimediaButtons[1]->setText(text(Txt::MenuVideoLezioni));
    BtOk->setText(text(Txt::Ok));
    // In the home edition leaving the menu ends the program, so the button says exit there and
    // log-out elsewhere.
    BtLogOut->setText(text(OperateMode == omVtHome ? Txt::Uscita : Txt::LogOut));
    BtRisultati->setText(text(Txt::Risultati));
    BtOpzioni->setText(text(Txt::Opzioni));
    BtGuida->setText(text(Txt::Guida));
    if (SpOpzioni)
        SpOpzioni->AggiornaTesti();
    // Needed for the text too: the notice that the questions are used up is built in syncView, in
    // the current language.
    syncView();
}

void TFormMenu::AzzeraSelezione() {
    act([this] { menu.AzzeraSelezione(); });
}

void TFormMenu::SettaNomiCalendario() {
    SetCalendarNames(FormatSettingsIta, studentSession().IdLingua);
    useQtTexts(studentSession().IdLingua);
}

// Tells whether any of the contents folders for books, photos or audio exists. When asked to, it
// also lists them in a balloon at the icon, unless a balloon is already open; a timed one gets
// 5000 ms, the other -1.
bool TFormMenu::VerificaContenuti(bool MostraAvviso, bool Temporizzato) {
    // The audio folder depends on the language of the student's questions, so the answer can
    // differ from one student to the next.
    const QString audioFolder =
        contentsAudioFolder(installPaths().PathAud, studentSession().InfoCustomAllievo.LinguaTxtDom);
    const bool book = folderExists(installPaths().PathLib);
    const bool photo = folderExists(installPaths().PathFot);
    const bool audio = folderExists(audioFolder);
    if (MostraAvviso && !windowTools.CurrentBalloonTip()) {
        const QPoint point = IconContentKey->mapToGlobal(QPoint(35, 35));
        windowTools.ShowBalloonTip(point, IconContentKey, 1,
                                   kBalloonTitle + tableText(Txt::ChiavettaUsb, studentSession().IdLingua),
                                   contentsNotice(book, photo, audio, studentSession().IdLingua), kBalloonBack,
                                   kBalloonText, Temporizzato ? 5000 : -1);
    }
    return book || photo || audio;
}

// Compares the marker of the contents with the one last noted for the program. If they differ, the
// new marker is noted and the balloon is shown, so the same contents are announced only once for
// each Windows user.
void TFormMenu::VerificaNuoviContenuti() {
    const QString key = QStringLiteral("\\Software\\Vudedeza ULMO\\Contenuti Vantorigo USB");
    const QString content = rkTools.AccessToRegistry(ramRead, HKEY_CURRENT_USER, key, QStringLiteral("cntMarker"), {});
    const QString app = rkTools.AccessToRegistry(ramRead, HKEY_CURRENT_USER, key, QStringLiteral("appMarker"), {});
    if (content == app)
        return;
    rkTools.AccessToRegistry(ramWrite, HKEY_CURRENT_USER, key, QStringLiteral("appMarker"), content);
    SettaIconaContenuti(6);
    // Tracking is off while the balloon opens, because mouseMoveEvent takes a balloon away when
    // tracking is on and the slightest movement would close it at once.
    setMouseTracking(false);
    VerificaContenuti(true, true);
    setMouseTracking(true);
    SettaIconaContenuti(IndexCnt);
}

bool TFormMenu::fadesIn() const {
    return option(Opzioni.Param_EDisplay, "PImgsFormsFade") == QLatin1String("Abilitata") && fadesShown();
}

void TFormMenu::SettaIconaContenuti(int Index) {
    const QPixmap picture = liveForm<TFormLogin>() ? liveForm<TFormLogin>()->operationImage(Index) : QPixmap();
    // Without a login form or a matching picture the icon keeps the one it has.
    if (!picture.isNull())
        IconContentKey->setPixmap(picture);
}

void TFormMenu::FormActivate() {
    // This call was queued by showEvent, and the menu may have been closed before its turn came.
    if (!isVisible())
        return;
    EpMultimedia->setExpanded(false);
    // The panel was collapsed directly and not through the model, so syncView did not run and the
    // panels below have to be moved up here.
    layoutPanels();
    if (m_fadesThisShowing) {
        const bool minimal = option(Opzioni.Param_EDisplay, "PGraphPerform") == QLatin1String("Minime");
        fadeWindow(this, 0, 255, minimal ? 50 : 5, minimal ? 0 : 2);
    }
    // Makes the menu fully opaque in every case, whether a fade ran or not.
    setWindowOpacity(1.0);
    if (!m_stickEdition)
        return;
    VerificaNuoviContenuti();
    // True when at least one exercise or the exam can still be chosen. If not, the student is told
    // at the log-out button, unless the notice of new contents is already open.
    const bool anyChoice = menu.base[0].enabled || menu.base[1].enabled || menu.base[2].enabled ||
                           menu.base[3].enabled || menu.exam.enabled;
    if (!anyChoice && !windowTools.CurrentBalloonTip()) {
        // Left off, so that moving the pointer does not close this notice; the command buttons
        // close it through hideBalloon.
        setMouseTracking(false);
        windowTools.ShowBalloonTip(BtLogOut->mapToGlobal(QPoint(40, 35)), BtLogOut, 1,
                                   kBalloonTitle + tableText(Txt::ChiavettaUsb, studentSession().IdLingua),
                                   tableText(Txt::DomandeEsauriteNuovaRicarica, studentSession().IdLingua),
                                   kBalloonBack, kBalloonText, -1);
    }
}

// The login's status line lies under the menu: it is cleared once the menu's first picture is
// out, since repainting it before would hold that picture back.
void TFormMenu::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    // Several paints may queue this call before the first one runs; the flag makes the later ones
    // do nothing.
    if (m_loginStatusShown)
        QTimer::singleShot(0, this, &TFormMenu::clearLoginStatus);
}

void TFormMenu::hideEvent(QHideEvent* event) {
    // Covers a menu that is hidden before the queued call has had its turn.
    clearLoginStatus();
    QWidget::hideEvent(event);
}

void TFormMenu::clearLoginStatus() {
    if (!m_loginStatusShown)
        return;
    // Taken down before the login form is touched, so a call that comes in meanwhile finds nothing
    // left to do.
    m_loginStatusShown = false;
    if (liveForm<TFormLogin>())
        liveForm<TFormLogin>()->WiewOperation(QString(), 0, 0);
}

void TFormMenu::closeEvent(QCloseEvent* event) {
    // The fade-out delays whatever opens next (an exam sheet waits for it): only when chosen and
    // seen.
    if (fadesIn()) {
        const bool minimal = option(Opzioni.Param_EDisplay, "PGraphPerform") == QLatin1String("Minime");
        fadeWindow(this, 255, 0, minimal ? 50 : 15, minimal ? 0 : 2);
    }
    // Starts the login's timer again only when that window is there to be seen; behind a hidden
    // login nothing is started.
    if (liveForm<TFormLogin>() && liveForm<TFormLogin>()->isVisible() && liveForm<TFormLogin>()->TimerActivate)
        liveForm<TFormLogin>()->TimerActivate->start();
    WriteLog({}, 5, QStringLiteral("TFormMenu.FormClose() > Close form del Menu principale"));
    QWidget::closeEvent(event);
}

void TFormMenu::hideBalloon() {
    if (windowTools.CurrentBalloonTip())
        windowTools.HideBalloonTip();
}

void TFormMenu::mouseMoveEvent(QMouseEvent* event) {
    // Mouse tracking doubles as a switch here: the notices turn it off while a movement must not
    // close their balloon.
    if (hasMouseTracking())
        hideBalloon();
    QWidget::mouseMoveEvent(event);
}

void TFormMenu::keyReleaseEvent(QKeyEvent* event) {
    // While the options panel is open it gets all keys, so Return there cannot start the choice in
    // the menu beneath.
    if (SpOpzioni && SpOpzioni->isVisible()) {
        SpOpzioni->keyRelease(event->key());
        return;
    }
    MenuModel::KeyAction action = MenuModel::KeyAction::None;
    // Capturing by reference is sound because act runs the function before it returns. The view is
    // thus up to date before the action below closes the window.
    act([&] { action = menu.keyRelease(event->key(), StatoDebug); });
    switch (action) {
    case MenuModel::KeyAction::Ok:
        BtOkClick();
        break;
    case MenuModel::KeyAction::LogOut:
        // BtLogOutClick has no test of its own, so the key must respect a disabled button here;
        // BtOkClick tests okEnabled itself.
        if (BtLogOut->isEnabled())
            BtLogOutClick();
        break;
    case MenuModel::KeyAction::Debug:
        ShowDebugForm();
        break;
    case MenuModel::KeyAction::None:
        break;
    }
}

void TFormMenu::BtOkClick() {
    if (!menu.okEnabled)
        return;
    WriteLog({}, 5, QStringLiteral("BtOkClick() > Click tasto OK"));
    const bool media = menu.OutMenuSs == msVideo || menu.OutMenuSs == msIncroci;
    if (liveForm<TFormLogin>())
        liveForm<TFormLogin>()->WiewOperation(
            tableText(media ? Txt::StatoCaricamentoMultimedia : Txt::StatoCaricamentoDomande,
                      studentSession().IdLingua),
            0, 0);
    // Lets the login window paint the loading message now; otherwise it would wait until the event
    // loop runs again after the menu has closed.
    QCoreApplication::processEvents();
    close();
}

void TFormMenu::BtLogOutClick() {
    WriteLog({}, 5, QStringLiteral("BtLogOutClick() > Click tasto LogOut"));
    hideBalloon();
    // The model changes before the window closes, because SelezioneMenuGenerale reads it as soon
    // as the modal showing returns.
    act([this] { menu.logOut(); });
    close();
}

void TFormMenu::BtRisultatiClick() {
    WriteLog({}, 5, QStringLiteral("BtRisultatiClick() > Click tasto Risultati"));
    hideBalloon();
    // The results window is reached through a hook; while none is set, the click only brings the
    // menu back to the front.
    if (hooks.mostraRisultati)
        hooks.mostraRisultati();
    raise();
}

void TFormMenu::BtGuidaClick() {
    hideBalloon();
    const QString name = QStringLiteral("Vantorigo.pdf");
    QString file = QDir(rkTools.GetAllUsersComDocDataPath())
                       .filePath(QStringLiteral("Vudedeza ULMO/Vantorigo home/Guide/") + name);
    // The shared documents folder comes first and the program folder second. PathPrg is joined
    // without a separator, so it has to end with one. If the guide is in neither place the click
    // does nothing.
    if (!QFileInfo::exists(file))
        file = installPaths().PathPrg + name;
    if (QFileInfo::exists(file))
        platform::shell().runInstaller(file);
}

// Shows the menu and returns the choice. TipoSeq and TipoOrd are written only when something was
// chosen; otherwise they keep the caller's values and the result is msNone. The menu form must
// already exist, since it is used here without a test.
TMenuSelected SelezioneMenuGenerale(TTipoSequenza& TipoSeq, TTipoOrdineSq& TipoOrd) {
    TMenuSelected result = msNone;
    QString context = QStringLiteral(" > ShowBackForm(true)");
    try {
        // The back form leaves out what the menu covers, so the windows beneath are not drawn
        // again there, and covers the rest of the screen only after the menu's first picture.
        liveForm<TFormMenu>()->placeOnScreen();
        ShowBackForm(true, liveForm<TFormMenu>()->coveredArea(), liveForm<TFormMenu>());
        // Names the step under way, so that the messages below tell a failure of the cover from
        // one of the menu itself.
        context = QStringLiteral(" - Funzione: FormMenu.ShowModal");
        liveForm<TFormMenu>()->ShowModal();
        const MenuModel& menu = liveForm<TFormMenu>()->menu;
        // Either value is enough to count as a choice. With neither, the menu was left: the home
        // and stick editions close the quiz form, and the others log the student out.
        if (menu.OutMenuSs != msNone || menu.OutmenuTs != tsNulla) {
            result = menu.OutMenuSs;
            TipoSeq = menu.OutmenuTs;
            TipoOrd = menu.OutMenuOs;
        } else if (OperateMode == omVtHome || OperateMode == omCustomKey) {
            WriteLog({}, 5,
                     QStringLiteral("UfMenu\\SelezioneMenuGenerale() > Uscita da Vantorigo col tasto uscita - "
                                    "OperateMode: ") +
                         enumName(OperateMode));
            if (liveForm<TFormSimVr>())
                liveForm<TFormSimVr>()->close();
        } else if (liveForm<TFormSimVr>()) {
            liveForm<TFormSimVr>()->LogOutAllievo(context);
        }
    } catch (const std::exception& failure) {
        const QString message = QString::fromLocal8Bit(failure.what());
        if (liveForm<TFormMenu>())
            liveForm<TFormMenu>()->raise();
        WriteLog({}, 2,
                 QStringLiteral("UfMenu/SelezioneMenuGenerale() > Errore durante l'apertura form Menu") + context +
                     QStringLiteral(" - ") + message);
        messages().vTShowMessage(
            liveForm<TFormMenu>(),
            {QStringLiteral("È avvenuto un errore durante l'apertura della finestra del menu."),
             QStringLiteral("UfMenu/SelezioneMenuGenerale()") + context + QStringLiteral(" - ") + message});
        if (liveForm<TFormMenu>())
            result = liveForm<TFormMenu>()->menu.OutMenuSs;
    }
    // Looked up again, because closing the quiz form or logging out may have taken the menu with
    // it.
    if (liveForm<TFormMenu>()) {
        const MenuModel& menu = liveForm<TFormMenu>()->menu;
        WriteLog({}, 5,
                 QStringLiteral("UfMenu/SelezioneMenuGenerale() > Selezione menu generale - Result = ") +
                     enumName(menu.OutMenuSs) + QStringLiteral(" - TipoSequenza: ") + enumName(menu.OutmenuTs) +
                     QStringLiteral(" - TipoOrdineSq: ") + enumName(menu.OutMenuOs));
    }
    // Reached after a choice, a log-out and a caught failure alike, so the cover does not stay on
    // the screen.
    ShowBackForm(false);
    return result;
}

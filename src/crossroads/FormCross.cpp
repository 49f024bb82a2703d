/*
 * Builds the trainer window and translates between its widgets and the CrossTrainer, which holds
 * the exercise. Clicks come in through signals and one event filter, keys through the key release
 * handler, and both end in trainer calls. The trainer answers through its hooks, above all the one
 * that runs mostra, which copies the trainer's display into the widgets. Frames take another path,
 * from the player straight to Schermo. Showing the window starts an exercise and hiding it closes
 * the clip, so the same form can be shown again.
 */
#include "crossroads/FormCross.h"

#include "core/DisplayState.h"
#include "core/Globals.h"
#include "core/InstallPaths.h"
#include "core/Log.h"
#include "core/StudentSession.h"
#include "core/TextTable.h"
#include "crossroads/CrossFade.h"
#include "crossroads/model/VideoCrossPlayer.h"
#include "packages/JfPkgHost.h"
#include "packages/JfPkgImages.h"
#include "platform/Clock.h"
#include "quiz/FormSimVr.h"
#include "settings/Opzioni.h"
#include "shell/FormLogin.h"
#include "video/VideoDisplay.h"
#include "widgets/CloseRequest.h"
#include "widgets/HtmlFontSizes.h"
#include "widgets/OneLineFit.h"

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QThread>
#include <QTimer>

// Empty by default, which selects VideoCrossPlayer. The constructor reads it once, so a factory
// has to be set before the form is made.
TFormCross::PlayerFactory TFormCross::playerFactory;

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kLeftColumn = 340;
constexpr int kSchermoTop = 22;
// Name of the dynamic property that carries a control's help text; suggerisci writes it and
// mostraSuggerimento reads it back.
const char* const kHint = "suggerimento";

// With no package host, or with an id the images do not hold, the result is a null pixmap and the
// label simply shows no picture.
QPixmap immagine(int id) {
    if (JfPkgHost* host = JfPkgHost::instance()) {
        host->LoadSkin();
        if (TJfPkgImagesImage* image = host->UserImages()->Images()->FindId(id))
            return QPixmap::fromImage(image->Picture());
    }
    return QPixmap();
}

// Two names have a colour of their own; any other name, the empty one included, comes out black.
QColor coloreSkin(const QString& name) {
    if (name == QLatin1String("clBianco"))
        return Qt::white;
    if (name == QLatin1String("clErrato"))
        return QColor(210, 20, 20);
    return Qt::black;
}

void suggerisci(QWidget* control, const char* hint) {
    control->setProperty(kHint, QString::fromUtf8(hint));
}

// Shown for the picture and its hotspots in place of their own hint once a clip is loaded.
const QString kLineaSchermo = QStringLiteral(
    "Cliccare i veicoli nell'ordine che si ritiene corretto poi su \"Avvio sequenza\" o sull'incrocio [Invio]");

} // namespace

// The order matters: the widgets come first because the frames callback and the hooks use them,
// then the player, the engine that refers to it, and the trainer that refers to both table and
// engine. The signals are connected last, when all of these exist.
TFormCross::TFormCross() : RegisteredForm() {
    setObjectName(QStringLiteral("FormCross"));
    setWindowTitle(QStringLiteral("Incroci animati"));
    setFocusPolicy(Qt::StrongFocus);
    resize(kWidth, kHeight);
    creaComponenti();
    const auto frames = [this](const QImage& frame) {
        if (Schermo)
            Schermo->showFrame(frame);
    };
    m_player = playerFactory ? playerFactory(frames) : std::make_unique<VideoCrossPlayer>(frames);
    m_engine = std::make_unique<CrossEngine>(*m_player);
    TableCross.Open(installPaths().PathPrg + QStringLiteral("rk_cross.cds"));
    m_trainer = std::make_unique<CrossTrainer>(TableCross, *m_engine);
    CrossTrainer::Hooks& hooks = m_trainer->hooks;
    // Leaving out user input keeps a click or key from re-entering the trainer in the middle of a
    // step; Qt holds such events back for the normal event loop.
    hooks.pompa = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
    // This blocks the GUI thread for the whole time, so nothing is repainted until the sleep ends
    // and the pending events are run.
    hooks.attendi = [](int ms) {
        QThread::msleep(ms);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    hooks.aggiorna = [this] { mostra(); };
    hooks.dissolvenza = [this](const std::function<void()>& load) { Dissolvenza->run(load); };
    hooks.visibile = [this] { return isVisible(); };
    // The dataset is looked up on each call, so a quiz form that has gone away gives null instead
    // of a stale pointer.
    hooks.master = []() -> ClientDataSet* {
        return liveForm<TFormSimVr>() ? &liveForm<TFormSimVr>()->Session().CdsMaster() : nullptr;
    };
    collega();
    // The desktop's close is "Menu".
    routeCloseRequests(this, [this] { chiudi(); });
    publishForm();
}

// The clip is closed while player, engine and trainer are all alive. The three are then destroyed
// in reverse order of declaration, trainer first and player last, so neither of the upper two
// outlives what it refers to.
TFormCross::~TFormCross() {
    if (m_engine)
        m_engine->CloseCross();
}

// ---- Components --------------------------------------------------------------------------------

void TFormCross::creaComponenti() {
    setStyleSheet(QStringLiteral("QGroupBox { font-weight: bold; }"));
    creaColonnaSinistra();
    creaColonnaDestra();
    creaFunzionalita();
    // Started by showEvent, it fires once after 200 ms and picks a random crossing. hideEvent
    // stops it, so a window closed before that loads no clip.
    m_avvio = new QTimer(this);
    m_avvio->setSingleShot(true);
    m_avvio->setInterval(200);
    // Each tick swaps the siren's picture, so a full blink takes 600 ms. mostra starts and stops
    // it.
    m_sirena = new QTimer(this);
    m_sirena->setInterval(300);
}

void TFormCross::creaColonnaSinistra() {
    GbMenu = new QGroupBox(this);
    GbMenu->setGeometry(5, 5, kLeftColumn - 10, 640);
    ScrollMenu = new QScrollArea(GbMenu);
    ScrollMenu->setGeometry(10, 20, 310, 616);
    ScrollMenu->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Made without a parent because setWidget hands its ownership to the scroll area.
    ImgMenu = new QLabel;
    ImgMenu->setMouseTracking(true);
    ImgMenu->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ScrollMenu->setWidget(ImgMenu);
    // The marker is a child of the viewport, not of the menu picture, so it does not scroll with
    // the picture and its position counts from the visible corner. Being transparent to the mouse,
    // it lets clicks on the selected cell through to ImgMenu.
    JfS_SELECT = new QLabel(ScrollMenu->viewport());
    JfS_SELECT->setPixmap(immagine(48));
    JfS_SELECT->resize(63, 58);
    JfS_SELECT->setAttribute(Qt::WA_TransparentForMouseEvents);
    suggerisci(ImgMenu, "|Cliccare con il tasto sinistro per selezionare l'incrocio [Frecce su/giu/dx/sx]");

    GbSelezione = new QGroupBox(this);
    GbSelezione->setGeometry(5, 650, kLeftColumn - 10, 110);
    SSpinnerInc = new QSpinBox(GbSelezione);
    SSpinnerInc->setRange(0, 9999);
    SSpinnerInc->setGeometry(110, 25, 110, 32);
    suggerisci(SSpinnerInc, "|Indica il numero dell'incrocio selezionato");
    BtPrima = new QPushButton(GbSelezione);
    BtPrima->setGeometry(20, 65, 130, 32);
    suggerisci(BtPrima, "|Seleziona l'incrocio precedente");
    BtDopo = new QPushButton(GbSelezione);
    BtDopo->setGeometry(180, 65, 130, 32);
    suggerisci(BtDopo, "|Seleziona l'incrocio successivo");
}

void TFormCross::creaColonnaDestra() {
    GbPrecedenza = new QGroupBox(this);
    GbPrecedenza->setGeometry(kLeftColumn + 5, 5, kWidth - kLeftColumn - 10, 385);
    const QSize picture = TCrossTable::kPictureSize;
    Schermo = new VideoDisplay(GbPrecedenza);
    Schermo->setGeometry((GbPrecedenza->width() - picture.width()) / 2, kSchermoTop, picture.width(), picture.height());
    Schermo->setMouseTracking(true);
    suggerisci(Schermo, "|A sequenza immessa, cliccare con il tasto sinistro per valutare l'esito [Invio]");
    // As children of Schermo the hotspots take their rectangles in picture coordinates. They stay
    // hidden until mostra gives them an area that is not empty. The array counts from 0, but the
    // object names and the trainer's calls count from 1.
    for (int k = 0; k < 5; ++k) {
        Hotspot[k] = new QWidget(Schermo);
        Hotspot[k]->setObjectName(QStringLiteral("Hotspot%1").arg(k + 1));
        Hotspot[k]->setMouseTracking(true);
        Hotspot[k]->setCursor(Qt::PointingHandCursor);
        Hotspot[k]->hide();
    }
    // Covers exactly the picture. New siblings are stacked on top, so it starts above Schermo but
    // below the arrows and the emergency panel made after it.
    Dissolvenza = new CrossFade(GbPrecedenza);
    Dissolvenza->setGeometry(Schermo->geometry());
    // The two arrows get no geometry here; ImpostaInterfaccia places them, since their width
    // depends on the screen mode.
    Bt_Prec = new QPushButton(QStringLiteral("◀"), GbPrecedenza);
    Bt_Succ = new QPushButton(QStringLiteral("▶"), GbPrecedenza);
    suggerisci(Bt_Prec, "|Seleziona l'incrocio precedente");
    suggerisci(Bt_Succ, "|Seleziona l'incrocio successivo");
    Pn_EMR = new QWidget(GbPrecedenza);
    Pn_EMR->setGeometry(GbPrecedenza->width() - 15 - 56, kSchermoTop + 8, 56, 56);
    ImgEMR = new QLabel(Pn_EMR);
    ImgEMR->setGeometry(8, 8, 40, 40);
    ImgEMR->setCursor(Qt::PointingHandCursor);
    suggerisci(ImgEMR, "|Attiva e disattiva l'emergenza (sirena e lampeggiatori) [F7]");
    Pn_EMR->hide();

    GbLineaAiuto = new QGroupBox(this);
    GbLineaAiuto->setGeometry(kLeftColumn + 5, 392, kWidth - kLeftColumn - 10, 28);
    GbLineaAiuto->setFlat(true);
    // The untouched font is kept because scriviLineaAiuto replaces the box's font with each text
    // and needs a fixed starting point.
    m_fontLineaAiuto = GbLineaAiuto->font();
}

void TFormCross::creaFunzionalita() {
    GbFunzionalita = new QGroupBox(this);
    GbFunzionalita->setGeometry(kLeftColumn + 5, 425, kWidth - kLeftColumn - 10, 338);
    LbContatore = new QLabel(GbFunzionalita);
    LbContatore->setGeometry(GbFunzionalita->width() - 370, 8, 360, 40);
    LbContatore->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Four columns with five gaps of 10. The box is 1024 - 340 - 10 = 674 wide, so w is (674 - 50)
    // / 4 = 156; column 3 starts at 10 + 3 * 166 = 508 and ends at 664, and a span of 2 is 322
    // wide.
    const int w = (GbFunzionalita->width() - 50) / 4;
    auto button = [&](int column, int row, int span, const char* hint) {
        auto* b = new QPushButton(GbFunzionalita);
        b->setGeometry(10 + column * (w + 10), 50 + row * 44, span * w + (span - 1) * 10, 36);
        // Without focus on the buttons, Space and Enter reach the form's key handler instead of
        // pressing whichever button was clicked last.
        b->setFocusPolicy(Qt::NoFocus);
        suggerisci(b, hint);
        return b;
    };
    BtMenu = button(0, 0, 1, "|Uscita e ritorno al menu generale [ESC]");
    Bt_SoloQuiz =
        button(1, 0, 2, "|Esclude o permette la selezione nel menu degli incroci non presenti nei quiz [F11]");
    Bt_SoloQuiz->setCheckable(true);
    BtNuovo = button(3, 0, 1, "|Salta ad un nuovo incrocio scelto a caso nel menu [Spazio]");
    BtAiuto = button(0, 1, 1, "|Visualizza una breve indicazione di supporto per la l'incrocio selezionato [F8]");
    BtAiuto->setCheckable(true);
    BtRight = button(1, 1, 1, "|Visualizza l'area alla destra del veicolo selezionato [F9 - poi il veicolo]");
    BtRight->setCheckable(true);
    BtTrue = button(
        2, 1, 1, "|Visualizza tutte le domande con risposta affermativa che riguardano l'incrocio selezionato [F10]");
    BtTrue->setCheckable(true);
    SbAvvioInc = button(3, 1, 1, "|Avvia l'animazione della sequenza di veicoli immessa [Invio]");
    // One slot every 90 pixels, with a 48 pixel icon and its letter 50 pixels further right: the
    // last icon starts at 390 and its letter at 440. Labels have no clicked signal, so eventFilter
    // handles their clicks.
    for (int j = 0; j < 5; ++j) {
        JfSL[j] = new QLabel(GbFunzionalita);
        JfSL[j]->setGeometry(30 + j * 90, 160, 48, 48);
        JfSL[j]->setCursor(Qt::PointingHandCursor);
        JfLB[j] = new QLabel(GbFunzionalita);
        JfLB[j]->setGeometry(30 + j * 90 + 50, 166, 30, 36);
        QFont font = JfLB[j]->font();
        font.setPixelSize(28);
        font.setBold(true);
        JfLB[j]->setFont(font);
        JfLB[j]->setCursor(Qt::PointingHandCursor);
        // Zero blur gives a sharp copy of the letter 2 pixels down and to the right. The label
        // owns the effect, and mostra fetches it back from there to set its colour.
        auto* shadow = new QGraphicsDropShadowEffect(JfLB[j]);
        shadow->setBlurRadius(0);
        shadow->setOffset(2, 2);
        JfLB[j]->setGraphicsEffect(shadow);
    }
    JfPkgIm_RMSG = new QLabel(GbFunzionalita);
    JfPkgIm_RMSG->setGeometry(GbFunzionalita->width() - 100, 150, 64, 64);
    // The help box and the list panel below lie over the strip's area, which is why mostra hides
    // the strip while either is shown.
    LbAiuto = new QLabel(GbFunzionalita);
    LbAiuto->setGeometry(10, 145, GbFunzionalita->width() - 20, 120);
    LbAiuto->setWordWrap(true);
    LbAiuto->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LbAiuto->setStyleSheet(QStringLiteral("background: #fff8d0; border: 1px solid #c0a040; padding: 6px;"));
    QFont aiuto = LbAiuto->font();
    aiuto.setPixelSize(16);
    LbAiuto->setFont(aiuto);
    LbAiuto->hide();
    LSq = new QLabel(GbFunzionalita);
    LSq->setGeometry(10, 300, 120, 24);
    LSq->hide();
    PnVere = new QWidget(GbFunzionalita);
    PnVere->setGeometry(10, 140, GbFunzionalita->width() - 20, 190);
    ListVere = new QListWidget(PnVere);
    ListVere->setGeometry(0, 0, PnVere->width() - 50, PnVere->height());
    ListVere->setWordWrap(true);
    ListVere->setFocusPolicy(Qt::NoFocus);
    BtVereSu = new QPushButton(QStringLiteral("▲"), PnVere);
    BtVereSu->setGeometry(PnVere->width() - 44, 0, 44, 44);
    BtVereGiu = new QPushButton(QStringLiteral("▼"), PnVere);
    BtVereGiu->setGeometry(PnVere->width() - 44, PnVere->height() - 44, 44, 44);
    for (QPushButton* b : {BtVereSu, BtVereGiu, BtPrima, BtDopo, Bt_Prec, Bt_Succ})
        b->setFocusPolicy(Qt::NoFocus);
    PnVere->hide();
}

// The lambdas keep a reference to the trainer itself, so m_trainer must not be replaced after this
// call. The form is the context object of each connection.
void TFormCross::collega() {
    CrossTrainer& t = *m_trainer;
    connect(BtMenu, &QPushButton::clicked, this, &TFormCross::chiudi);
    connect(BtNuovo, &QPushButton::clicked, this, [&t] { t.IncrocioCasuale(); });
    connect(BtAiuto, &QPushButton::clicked, this, [&t] { t.MostraAiutoClick(); });
    connect(BtRight, &QPushButton::clicked, this, [&t](bool down) { t.BtRightClick(down); });
    connect(BtTrue, &QPushButton::clicked, this, [&t] { t.MostraVereClick(); });
    connect(SbAvvioInc, &QPushButton::clicked, this, [&t] { t.SchermoClick(); });
    // The click may change the menu's mode, so the menu picture, its size and the button's caption
    // have to be set again afterwards.
    connect(Bt_SoloQuiz, &QPushButton::clicked, this, [this, &t](bool down) {
        t.Bt_SoloQuizClick(down);
        ImpostaMenu();
    });
    for (QPushButton* b : {BtPrima, Bt_Prec})
        connect(b, &QPushButton::clicked, this, [&t] { t.IncrocioAdiacente(CrossTrainer::adPrima); });
    for (QPushButton* b : {BtDopo, Bt_Succ})
        connect(b, &QPushButton::clicked, this, [&t] { t.IncrocioAdiacente(CrossTrainer::adDopo); });
    connect(BtVereSu, &QPushButton::clicked, this, [&t] { t.VereSpostamento(-1); });
    connect(BtVereGiu, &QPushButton::clicked, this, [&t] { t.VereSpostamento(1); });
    // Qt sends this signal both on Enter and when the box loses focus, so the comparison keeps an
    // unchanged number from loading the crossing again. Moving the focus away also lets mostra
    // write the number once more, as it leaves the box alone while it has focus.
    connect(SSpinnerInc, &QSpinBox::editingFinished, this, [this, &t] {
        if (SSpinnerInc->value() != t.IncExtractName.toInt()) {
            t.SSpinnerIncClick(SSpinnerInc->value());
            Schermo->setFocus();
        }
    });
    connect(m_avvio, &QTimer::timeout, this, [&t] { t.IncrocioCasuale(); });
    connect(m_sirena, &QTimer::timeout, this, [this] {
        m_sirenaAccesa = !m_sirenaAccesa;
        ImgEMR->setPixmap(immagine(m_sirenaAccesa ? 46 : 45));
    });
    QList<QWidget*> watched = {ImgMenu, Schermo,     ImgEMR,  SSpinnerInc, BtPrima, BtDopo, Bt_Prec,   Bt_Succ,
                               BtMenu,  Bt_SoloQuiz, BtNuovo, BtAiuto,     BtRight, BtTrue, SbAvvioInc};
    for (QWidget* w : Hotspot)
        watched << w;
    for (int j = 0; j < 5; ++j)
        watched << JfSL[j] << JfLB[j];
    // Without tracking, Qt reports moves only while a button is held, and the help line could not
    // follow the pointer.
    for (QWidget* w : watched) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
}

// ---- Show, activation and close -------------------------------------------------------------

void TFormCross::ImpostaInterfaccia() {
    // The window is centred on the login form if there is one, otherwise on the usable area of the
    // primary screen. The size stays fixed at 1024 x 768.
    QRect area(QPoint(0, 0), QSize(kWidth, kHeight));
    if (liveForm<TFormLogin>())
        area.moveCenter(liveForm<TFormLogin>()->geometry().center());
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        area.moveCenter(screen->availableGeometry().center());
    setGeometry(area);
    const int arrow = displayState().vtScreenMode == smWide ? 40 : displayState().vtScreenMode == smFilm ? 45 : 35;
    // Subtracting the arrow's own width keeps a gap of 12 pixels to the picture in each screen
    // mode, and the 40 is half the arrow's height, which centres it.
    Bt_Prec->setGeometry(Schermo->x() - arrow - 12, Schermo->y() + Schermo->height() / 2 - 40, arrow, 80);
    Bt_Succ->setGeometry(Schermo->geometry().right() + 12, Schermo->y() + Schermo->height() / 2 - 40, arrow, 80);
    PnVere->setGeometry(10, 140, GbFunzionalita->width() - 20, 190);
    ScrollMenu->show();
    raise();
    activateWindow();
}

void TFormCross::ImpostaMenu() {
    const TModoMenu menu = m_trainer->ModoMenu;
    ImgMenu->setPixmap(immagine(menu == mmCiclo ? 35 : menu == mmAuto ? 36 : 37));
    // The picture's size, also while it is missing: the cells and the scroll follow it.
    ImgMenu->setFixedSize(4 * 71 + 2, menu == mmCiclo ? 266 : menu == mmAuto ? 616 + 190 : 616 + 585);
    // In mmCiclo the picture is only 266 high and the area shrinks with it. In the other modes the
    // area keeps 616, and the picture runs 190 or 585 pixels beyond that, to be reached by
    // scrolling.
    ScrollMenu->resize(ScrollMenu->width(), menu == mmCiclo ? 269 : 616);
    QScrollBar* bar = ScrollMenu->verticalScrollBar();
    bar->setSingleStep(menu == mmCiclo ? 200 : 40);
    bar->setPageStep(100);
    // The bar, the trainer's offset and the last offset shown go to zero together. If one kept its
    // old value, the mostra call below would see a difference and move the bar, or later miss a
    // real change.
    bar->setValue(0);
    m_trainer->display.scrollMenu = 0;
    m_scrollMostrato = 0;
    Bt_SoloQuiz->setText(sessionText(menu == mmTutti  ? Txt::TuttePrecedenzePieghevole
                                     : menu == mmAuto ? Txt::SoloPrecedenzeQuizAB
                                                      : Txt::SoloPrecedenzeQuizAM));
    Bt_SoloQuiz->setChecked(m_trainer->toggleGiu);
    // The F11 key reads this enabled state back from the button, so the limit is set in one place
    // for both.
    Bt_SoloQuiz->setEnabled(m_trainer->toggleAbilitato);
    mostra();
}

void TFormCross::impostaTesti() {
    GbMenu->setTitle(sessionText(Txt::MenuPrecedenzeAnimate));
    GbPrecedenza->setTitle(sessionText(Txt::PrecedenzaAnimata));
    scriviLineaAiuto(sessionText(Txt::CliccareVeicoliInOrdine));
    GbSelezione->setTitle(sessionText(Txt::IncrocioSelezionato));
    GbFunzionalita->setTitle(sessionText(Txt::Funzionalita));
    BtPrima->setText(sessionText(Txt::Prima));
    BtDopo->setText(sessionText(Txt::Dopo));
    BtAiuto->setText(sessionText(Txt::Aiuto));
    BtRight->setText(sessionText(Txt::Destre));
    BtTrue->setText(sessionText(Txt::Vere));
    BtNuovo->setText(sessionText(Txt::NuovoIncrocio));
    SbAvvioInc->setText(sessionText(Txt::AvvioSequenza));
    BtMenu->setText(QStringLiteral("Menu"));
}

void TFormCross::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The visibility of the parts is set anew on each showing. The help box, the list and LSq are
    // left hidden by the loop because they appear only on request, and BtMenu is shown after it
    // because the loop hides it when there is no table.
    const bool open = TableCross.isOpen();
    for (QWidget* part : {static_cast<QWidget*>(GbMenu), static_cast<QWidget*>(GbSelezione),
                          static_cast<QWidget*>(GbPrecedenza), static_cast<QWidget*>(GbLineaAiuto)})
        part->setVisible(open);
    // Without a table the window shows nothing of its own; "Menu" and Esc still close it.
    for (QWidget* child : GbFunzionalita->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->setVisible(open && child != LbAiuto && child != PnVere && child != LSq);
    BtMenu->setVisible(true);
    ImpostaInterfaccia();
    // Without a table neither the trainer nor the start timer is set going.
    if (!open)
        return;
    WriteLog(QString(), 5, QStringLiteral("TFormCross.FormShow() > Show form incroci animati"));
    m_attivata = false;
    impostaTesti();
    // The time in milliseconds is cut to its low 32 bits, so the number passed wraps around about
    // every 49.7 days.
    m_trainer->AvvioCross(installPaths().PathPrg + QStringLiteral("Crosshlp.txt"),
                          quint32(platform::clock().now().toMSecsSinceEpoch()));
    m_trainer->MostraAiuto(false);
    m_trainer->MostraVere(false);
    m_engine->CrossEngineInit();
    if (!m_attivata) {
        m_attivata = true;
        // ImpostaMenu draws from the trainer's mode and toggle state, so it has to follow the
        // activation.
        m_trainer->Attivazione(studentSession().ModoQuiz);
        ImpostaMenu();
    }
    m_avvio->start();
    // The form itself takes the focus, so that the keys arrive at keyReleaseEvent.
    setFocus();
}

void TFormCross::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // The timer is stopped first, so that the events processed further down cannot start a random
    // crossing after the clip was closed.
    m_avvio->stop();
    m_attivata = false;
    m_engine->CloseCross();
    m_trainer->SpegniEmergenza();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    WriteLog(QString(), 5, QStringLiteral("TFormCross.FormClose() > Close form incroci animati"));
}

// Closing only hides the form; hideEvent does the clean-up and the next showEvent starts the
// exercise again.
void TFormCross::chiudi() {
    hide();
}

// ---- What the exercise shows -----------------------------------------------------------------

QString TFormCross::contatoreHtml(int svolte, int totale) {
    // With 3 and 40 the caption reads "Svolte 3 / 40 nel menu", the numbers larger than the words.
    // mostra passes it through two HTML helpers before the label gets it.
    return QStringLiteral("<FONT size=\"10\"><SUB>Svolte </SUB></FONT><FONT size=\"15\">%1 / %2  </FONT>"
                          "<FONT size=\"10\"><SUB>nel menu</SUB></FONT>")
        .arg(svolte)
        .arg(totale);
}

QString TFormCross::lineaAiuto() const {
    return GbLineaAiuto->title();
}

// Redraws everything from the trainer's display, whatever has changed. It may be called at any
// moment and as often as needed, so the steps that would disturb a running timer, the typing or
// the scrolling check for a change first.
void TFormCross::mostra() {
    const TCrossDisplay& d = m_trainer->display;
    for (int j = 0; j < 5; ++j) {
        const TCrossDisplay::Posizione& p = d.striscia[j];
        JfSL[j]->setPixmap(immagine(p.icona));
        JfLB[j]->setText(p.lettera);
        JfLB[j]->setStyleSheet(QStringLiteral("color: %1;").arg(coloreSkin(p.colore).name()));
        if (auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(JfLB[j]->graphicsEffect()))
            shadow->setColor(coloreSkin(p.ombra));
    }
    const int esito[] = {47, 49, 50, 51};
    // The clamp keeps the index inside the four pictures: -1 gives picture 47 and 7 gives picture
    // 51.
    JfPkgIm_RMSG->setPixmap(immagine(esito[std::clamp(d.esito, 0, 3)]));
    Pn_EMR->setVisible(d.emergenzaVisibile && TableCross.isOpen());
    // Starting a running QTimer restarts its interval, so frequent redraws would keep putting off
    // the next blink without the isActive test.
    if (d.sirenaAnimata && !m_sirena->isActive())
        m_sirena->start();
    else if (!d.sirenaAnimata) {
        // Stopping also resets the phase, so that the panel rests on picture 45 and the next start
        // begins from there.
        m_sirena->stop();
        m_sirenaAccesa = false;
        ImgEMR->setPixmap(immagine(45));
    }
    SbAvvioInc->setEnabled(d.avvioAbilitato);
    LbAiuto->setVisible(d.aiutoVisibile);
    LbAiuto->setText(d.testoAiuto);
    BtAiuto->setChecked(d.aiutoVisibile);
    for (QWidget* w : JfSL)
        w->setVisible(!d.aiutoVisibile && !d.vereVisibile && TableCross.isOpen());
    for (QWidget* w : JfLB)
        w->setVisible(!d.aiutoVisibile && !d.vereVisibile && TableCross.isOpen());
    JfPkgIm_RMSG->setVisible(!d.aiutoVisibile && !d.vereVisibile && TableCross.isOpen());
    BtRight->setChecked(d.destreGiu);
    BtTrue->setChecked(d.vereVisibile);
    BtTrue->setEnabled(d.vereAbilitato);
    PnVere->setVisible(d.vereVisibile);
    if (ListVere->count() != d.righeVere.size() ||
        (ListVere->count() > 0 && ListVere->item(0)->text() != d.righeVere.value(0))) {
        ListVere->clear();
        ListVere->addItems(d.righeVere);
    }
    // A row beyond the end is ignored and the current selection stays.
    if (d.vereVisibile && d.rigaVera < ListVere->count())
        ListVere->setCurrentRow(d.rigaVera);
    // While the list is open, the trainer's line replaces the last hint in the help line.
    if (d.vereVisibile && !d.lineaAiuto.isEmpty())
        scriviLineaAiuto(d.lineaAiuto);
    for (int k = 0; k < 5; ++k) {
        // An empty rectangle hides the hotspot, and clicks there go to the picture beneath it.
        Hotspot[k]->setGeometry(d.aree[k]);
        Hotspot[k]->setVisible(!d.aree[k].isEmpty());
        Hotspot[k]->setCursor(d.manoSuiVeicoli ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
    // The number is not written while the student is typing in the box. setValue does not send
    // editingFinished, so this cannot load a crossing.
    if (!d.numero.isEmpty() && !SSpinnerInc->hasFocus())
        SSpinnerInc->setValue(d.numero.toInt());
    // The bar moves only when the trainer's offset differs from the last one shown. If the student
    // scrolls to 120 with the wheel while both are still 0, a redraw leaves the bar at 120.
    if (d.scrollMenu != m_scrollMostrato) {
        m_scrollMostrato = d.scrollMenu;
        ScrollMenu->verticalScrollBar()->setValue(d.scrollMenu);
    }
    JfS_SELECT->move(d.selezione);
    JfS_SELECT->raise();
    LSq->setText(m_trainer->SqzExtract);
    LbContatore->setText(htmlWithPointSizes(htmlWithoutShifts(contatoreHtml(d.svolte, d.totale))));
}

void TFormCross::mostraSuggerimento(QWidget* control) {
    QString hint;
    // Over the picture the help depends on the clip: with none loaded it tells how to choose a
    // crossing, with the menu's own hint, and otherwise how to enter the sequence.
    if (control == Schermo || std::find(Hotspot.begin(), Hotspot.end(), control) != Hotspot.end()) {
        hint = m_engine->CrossEngineMode() == mpNotReady ? ImgMenu->property(kHint).toString() : kLineaSchermo;
    } else {
        hint = control->property(kHint).toString();
    }
    if (hint.startsWith(QLatin1Char('|')))
        hint.remove(0, 1);
    // Controls without a hint, such as the labels of the strip, leave the line as it was.
    if (!hint.isEmpty())
        scriviLineaAiuto(hint);
}

void TFormCross::scriviLineaAiuto(const QString& testo) {
    // The style writes the title in bold, clear of the box's ends.
    QFont grassetto = m_fontLineaAiuto;
    // The fit is measured in bold because that is how the title is drawn. Starting from the saved
    // font each time keeps one long text from shrinking those that follow, and the saved weight is
    // put back before the font is applied.
    grassetto.setBold(true);
    QFont adatto = fontFittingOneLine(grassetto, testo, GbLineaAiuto->width() - 20);
    adatto.setBold(m_fontLineaAiuto.bold());
    GbLineaAiuto->setFont(adatto);
    GbLineaAiuto->setTitle(testo);
}

// ---- Pointer --------------------------------------------------------------------------------------

bool TFormCross::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !m_trainer)
        return false;
    CrossTrainer& t = *m_trainer;
    const QEvent::Type type = event->type();
    const auto* mouse = dynamic_cast<QMouseEvent*>(event);
    if (type == QEvent::MouseMove)
        mostraSuggerimento(widget);
    const auto hotspot = std::find(Hotspot.begin(), Hotspot.end(), widget);
    if (hotspot != Hotspot.end()) {
        const int k = int(hotspot - Hotspot.begin()) + 1;
        if (type == QEvent::MouseMove)
            t.HotspotMouseMove(k);
        else if (type == QEvent::MouseButtonPress)
            t.HotspotMouseDown(k, mouse && mouse->button() == Qt::LeftButton);
        else if (type == QEvent::MouseButtonRelease) {
            // The release is reported in any case, but it counts as a click only inside the
            // widget, so dragging off before letting go cancels it.
            t.HotspotMouseUp();
            if (mouse && widget->rect().contains(mouse->position().toPoint()))
                t.HotspotClick(k);
        }
        // Presses and releases stop here. Passed on, they would travel up to Schermo, whose own
        // release branch would run SchermoClick for a click meant for a vehicle.
        return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease;
    }
    // Qt delivers a double click as press, release, double click, release, so SchermoClick runs
    // once before and once after SchermoDblClick.
    if (widget == Schermo) {
        if (type == QEvent::MouseMove)
            t.SchermoMouseMove();
        else if (type == QEvent::MouseButtonPress)
            t.SchermoMouseDown();
        else if (type == QEvent::MouseButtonDblClick)
            t.SchermoDblClick();
        else if (type == QEvent::MouseButtonRelease) {
            t.SchermoMouseUp();
            if (mouse && Schermo->rect().contains(mouse->position().toPoint()))
                t.SchermoClick();
        }
        return false;
    }
    if (widget == ImgMenu && mouse) {
        const QPoint at = mouse->position().toPoint();
        if (type == QEvent::MouseMove) {
            // The student may have scrolled since the last redraw, so the trainer gets the current
            // offset before it handles the move.
            t.display.scrollMenu = ScrollMenu->verticalScrollBar()->value();
            t.MenuMouseMove(at.x(), at.y());
            const QList<int>& list = crosslists::numbers(t.ModoMenu);
            // CrossSel counts from 1: a value of 3 names list[2]. Outside the list the hint
            // carries no number.
            const QString number =
                t.CrossSel >= 1 && t.CrossSel <= list.size() ? QString::number(list[t.CrossSel - 1]) : QString();
            ImgMenu->setProperty(kHint, QStringLiteral("|") + sessionText(Txt::CliccarePerSelezionareIncrocio) +
                                            number + QLatin1Char(' ') + sessionText(Txt::FrecceDirezione));
            mostraSuggerimento(ImgMenu);
        } else if (type == QEvent::MouseButtonPress) {
            // Decided at the press, so a clip that ends between press and release does not turn
            // that click into a selection.
            m_ignoraClickMenu = m_engine->CrossEngineMode() == mpPlaying;
        } else if (type == QEvent::MouseButtonRelease) {
            if (!m_ignoraClickMenu)
                t.MenuClick(at.y());
            m_ignoraClickMenu = false;
        }
        return false;
    }
    if (widget == ImgEMR && type == QEvent::MouseButtonRelease) {
        t.ImgEMRClick();
        return true;
    }
    for (int j = 0; j < 5; ++j)
        if ((widget == JfSL[j] || widget == JfLB[j]) && type == QEvent::MouseButtonRelease) {
            // The trainer numbers the slots from 1.
            t.JfSLCancelClick(j + 1);
            return true;
        }
    return false;
}

// ---- Keys ---------------------------------------------------------------------------------------

void TFormCross::keyPressEvent(QKeyEvent* event) {
    event->accept();
}

void TFormCross::keyReleaseEvent(QKeyEvent* event) {
    event->accept();
    // A key held down sends repeated releases, which are dropped, so holding an arrow moves by one
    // step.
    if (event->isAutoRepeat())
        return;
    tastoRilasciato(event);
}

void TFormCross::tastoRilasciato(QKeyEvent* event) {
    CrossTrainer& t = *m_trainer;
    if (!TableCross.isOpen()) {
        if (event->key() == Qt::Key_Escape)
            chiudi();
        return;
    }
    switch (event->key()) {
    case Qt::Key_F7:
        if (t.EMR_Emergenza != 0)
            t.ImgEMRClick();
        return;
    case Qt::Key_F8:
        t.MostraAiutoClick();
        return;
    case Qt::Key_F9:
        // A key has no checked state of its own, so the opposite of the state shown is passed, as
        // a click on the button would do.
        t.BtRightClick(!t.display.destreGiu);
        return;
    case Qt::Key_F10:
        if (t.display.vereAbilitato)
            t.MostraVereClick();
        return;
    case Qt::Key_F11:
        // The school's limit holds for the key as for the button.
        if (Bt_SoloQuiz->isEnabled()) {
            // Sets the state a click would have left, then takes the same two steps as the
            // button's handler. setChecked does not send clicked, so that handler does not run a
            // second time.
            Bt_SoloQuiz->setChecked(t.ModoMenu != mmTutti);
            t.Bt_SoloQuizClick(Bt_SoloQuiz->isChecked());
            ImpostaMenu();
        }
        return;
    case Qt::Key_Escape:
        chiudi();
        return;
    case Qt::Key_Space:
        t.IncrocioCasuale();
        return;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const int verso = event->key() == Qt::Key_Up ? -1 : 1;
        // While the list is open, Up and Down walk through its rows; otherwise they move the
        // selection in the menu.
        if (t.display.vereVisibile)
            t.VereSpostamento(verso);
        else
            t.IncrocioAdiacente(verso < 0 ? CrossTrainer::adSu : CrossTrainer::adGiu);
        return;
    }
    case Qt::Key_Left:
        t.IncrocioAdiacente(CrossTrainer::adPrima);
        return;
    case Qt::Key_Right:
        t.IncrocioAdiacente(CrossTrainer::adDopo);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        t.SchermoClick();
        return;
    case Qt::Key_Backspace:
        t.Annulla();
        return;
    default:
        break;
    }
    const QString text = event->text();
    // Only a single letter goes on to the trainer; digits, signs and keys without text are
    // ignored.
    if (text.size() != 1 || !text[0].isLetter())
        return;
    // Toggles LSq and clicks the vehicles in order from 1, up to the five hotspots that exist. The
    // return keeps the G from also being taken as a vehicle's letter.
    if (StatoDebug == 2 && text[0].toUpper() == QLatin1Char('G')) {
        LSq->setVisible(!LSq->isVisible());
        for (int k = 1; k <= std::min(t.NumeroVeicoli, 5); ++k)
            t.HotspotClick(k);
        return;
    }
    t.TastoLettera(text[0]);
}

/*
 * Builds the lessons' window and connects its controls to the video engine, which also plays the
 * quiz clips. Controls call the engine directly, and the engine answers through the hooks set in
 * the constructor: frames, the end of a lesson, the closing of the floating window. SetSize()
 * decides whether the picture goes to Schermo in this window or to the floating window's display,
 * and keeps the choice in m_display, where the frames hook looks. The layouts are worked out from
 * m_hosts, so PreparaFinestra() has to fill it before a lesson is laid out.
 */
#include "video/FormVideo.h"

#include "core/Globals.h"
#include "core/MessageService.h"
#include "core/StudentSession.h"
#include "core/TextTable.h"
#include "packages/JfPkgHost.h"
#include "packages/JfPkgImages.h"
#include "shell/FormLogin.h"
#include "toolbox/TrkTools.h"
#include "video/DragBar.h"
#include "video/FormPlayPause.h"
#include "video/FormVfloat.h"
#include "video/MaskBands.h"
#include "video/VideoDisplay.h"
#include "video/model/VideoClipPlayer.h"
#include "video/model/VideoLessons.h"
#include "widgets/CloseRequest.h"
#include "widgets/SmoothPanel.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kDefaultWidth = 1024;
constexpr int kDefaultHeight = 768;
constexpr int kRoundFrameWidth = 651;
constexpr int kRoundFrameHeight = 490;

// The rounded frame around a lesson in its windowed place.
class RoundFrame : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath frame;
        frame.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
        QPainterPath inner;
        // The hole fits the display exactly: 651 less 5 and 6 is 640, and 490 less 5 and 5 is 480.
        inner.addRoundedRect(QRectF(rect()).adjusted(5, 5, -6, -5), 10, 10);
        painter.fillPath(frame.subtracted(inner), QColor(40, 40, 40));
    }
};

QToolButton* transportButton(QWidget* parent, const char* name, QStyle::StandardPixmap icon, const QString& hint) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    // SP_CustomBase stands for "no icon" here; the two volume buttons use it and get a text
    // instead.
    if (icon != QStyle::SP_CustomBase)
        button->setIcon(parent->style()->standardIcon(icon));
    button->setIconSize(QSize(28, 28));
    button->setFixedSize(46, 40);
    // The buttons never take the keyboard focus, so a click on one leaves the shortcuts working
    // where they were.
    button->setFocusPolicy(Qt::NoFocus);
    button->setProperty("hint", hint);
    return button;
}

QPushButton* panelButton(QWidget* parent, const char* name, const QString& text, const QString& hint) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFocusPolicy(Qt::NoFocus);
    button->setProperty("hint", hint);
    return button;
}

// The list picture of a lesson from the "User" skin package; none while the package is absent.
QIcon lessonIcon(int id) {
    JfPkgHost* host = JfPkgHost::instance();
    TJfPkgImagesImage* image = host ? host->UserImages()->Images()->FindId(id) : nullptr;
    return image ? QIcon(QPixmap::fromImage(image->Picture())) : QIcon();
}

} // namespace

// The engine is built on *Player, so Player has to be declared before m_engine in the class:
// members are initialised in the order of declaration, not in the order written here.
TFormVideo::TFormVideo() : RegisteredForm(), Player(new VideoClipPlayer(this)), m_engine(*Player) {
    setObjectName(QStringLiteral("FormVideo"));
    setWindowTitle(QStringLiteral("Video lezioni"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0xE4, 0xEE, 0xE7));
    setPalette(palette);
    creaComponenti();
    // Frames go to whatever display SetSize() chose last, so a change of size in the middle of a
    // clip needs no new hook. Until a display is chosen they are dropped.
    m_engine.hooks.frames = [this](const QImage& frame) {
        if (m_display)
            m_display->showFrame(frame);
    };
    // The other windows are looked up when the hook runs and not captured, as they may be created
    // later or be gone by then.
    m_engine.hooks.playPauseAniWaitClose = [] {
        if (liveForm<TFormPlayPause>())
            liveForm<TFormPlayPause>()->PlayPauseAniWaitClose();
    };
    m_engine.hooks.chiudiFinestraMobile = [] {
        if (liveForm<TFormVfloat>())
            liveForm<TFormVfloat>()->chiudi();
    };
    m_engine.hooks.avviaLezione = [this] { avviaLezione(); };
    // After the player's own report has returned: the next lesson gets a player of its own.
    m_engine.hooks.fineLezione = [this] {
        QMetaObject::invokeMethod(this, &TFormVideo::fineLezione, Qt::QueuedConnection);
    };
    m_engine.hooks.azzeraLezione = [this] { azzeraLezione(); };
    PlayTimer.setInterval(1000);
    connect(&PlayTimer, &QTimer::timeout, this, &TFormVideo::PlayTimerTimer);
    TimerNav.setInterval(200);
    // One step each 200 ms while a search button is held: forward for JfB_FF, which wins if both
    // are down, backward for JfB_REW, and 0 when neither is.
    connect(&TimerNav, &QTimer::timeout, this, [this] { passo(JfB_FF->isDown() ? 1 : JfB_REW->isDown() ? -1 : 0); });
    resize(kDefaultWidth, kDefaultHeight);
    // The desktop's close is "Menu".
    routeCloseRequests(this, [this] { close(); });
    publishForm();
}

TFormVideo::~TFormVideo() {
    // The hooks capture this form, so they are emptied before the engine closes; otherwise closing
    // could call back into a form that is being destroyed.
    m_engine.hooks = {};
    m_engine.Chiudi();
}

void TFormVideo::creaComponenti() {
    // The order matters: creaComandi() puts its controls into SpTxtHelp, made by
    // creaPannelloDestro(), and installs the event filter on buttons of both panels.
    creaPannelloSinistro();
    creaPannelloDestro();
    creaComandi();
    // Made after the panels and before the frame and masks, because a later sibling lies above an
    // earlier one.
    Schermo = new VideoDisplay(this);
    Schermo->setObjectName(QStringLiteral("Schermo"));
    Schermo->resize(640, 480);
    Schermo->installEventFilter(this);
    Schermo->setProperty("hint",
                         QStringLiteral("|Con un clik è possibile ingrandire il video a schermo intero [T- Tab]"));
    RoundMask = new RoundFrame(this);
    RoundMask->setObjectName(QStringLiteral("RoundMask"));
    // The frame lies over the display, so clicks must pass through it to reach Schermo.
    RoundMask->setAttribute(Qt::WA_TransparentForMouseEvents);
    RoundMask->resize(kRoundFrameWidth, kRoundFrameHeight);
    MaskL = newMask(this, "MaskL");
    MaskR = newMask(this, "MaskR");
    MaskT = newMask(this, "MaskT");
    MaskB = newMask(this, "MaskB");
    // Not hidden: a hidden edit could not take the keyboard.
    HideFocus = new QLineEdit(this);
    HideFocus->setObjectName(QStringLiteral("HideFocus"));
    HideFocus->setGeometry(0, 0, 0, 0);
    HideFocus->installEventFilter(this);
    creaMenuSchermo();
}

void TFormVideo::creaPannelloSinistro() {
    PnLeft = new QWidget(this);
    PnLeft->setObjectName(QStringLiteral("PnLeft"));
    SpMenuVid = new SmoothPanel(PnLeft);
    SpMenuVid->setObjectName(QStringLiteral("SpMenuVid"));
    ListaVideo = new QListWidget(SpMenuVid);
    ListaVideo->setObjectName(QStringLiteral("ListaVideo"));
    ListaVideo->setIconSize(QSize(48, 32));
    // The longer descriptions take a second line rather than a sideways scroll bar.
    ListaVideo->setWordWrap(true);
    ListaVideo->setResizeMode(QListView::Adjust);
    ListaVideo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListaVideo->setProperty(
        "hint", QStringLiteral("|Menu dei filmati, cliccare per avviare la riproduzione [Frecce su/giu - Invio]"));
    ListaVideo->setStyleSheet(QStringLiteral("QListWidget{font:11pt \"Arial\";background:#fbfdfb;border:1px solid "
                                             "#9bb5a2;border-radius:4px;}QListWidget::item{padding:4px;}"));
    for (const videolessons::Lesson& lesson : videolessons::lessons()) {
        auto* item =
            new QListWidgetItem(lessonIcon(lesson.immagine), QString::fromUtf8(lesson.descrizione), ListaVideo);
        // The lesson's number travels with its item, so the row need not match it.
        item->setData(Qt::UserRole, lesson.numero);
    }
    // Both are needed: keys arrive at the list itself, but mouse events at its viewport.
    ListaVideo->installEventFilter(this);
    ListaVideo->viewport()->installEventFilter(this);
    auto* listLayout = new QVBoxLayout(SpMenuVid);
    listLayout->addWidget(ListaVideo);
    connect(ListaVideo, &QListWidget::currentRowChanged, this, [this] { ListaVideoValidate(); });
    connect(ListaVideo, &QListWidget::itemDoubleClicked, this, [this] { ListaVideoDblClick(); });

    SpSeleInc = new SmoothPanel(PnLeft);
    SpSeleInc->setObjectName(QStringLiteral("SpSeleInc"));
    LbSelezionato = new QLabel(SpSeleInc);
    LbSelezionato->setObjectName(QStringLiteral("LbSelezionato"));
    LbSelezionato->setWordWrap(true);
    LbSelezionato->setStyleSheet(QStringLiteral("font:bold 12pt \"Arial\";color:#1f2a1a;"));
    BtVidSu =
        panelButton(SpSeleInc, "BtVidSu", QString(), QStringLiteral("|Selezione del filmato nella lista [Freccia su]"));
    BtVidSu->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    BtVidGiu = panelButton(SpSeleInc, "BtVidGiu", QString(),
                           QStringLiteral("|Selezione del filmato nella lista [Freccia giu]"));
    BtVidGiu->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    auto* arrows = new QVBoxLayout;
    arrows->addWidget(BtVidSu);
    arrows->addWidget(BtVidGiu);
    auto* selected = new QHBoxLayout(SpSeleInc);
    selected->addWidget(LbSelezionato, 1);
    selected->addLayout(arrows);
    // Goes to the next row that is not hidden: from row 2 with row 3 hidden, a step down lands on
    // row 4. With no such row before the end of the list the selection stays. With nothing
    // selected the row is -1, so a step down starts the search at row 0 and a step up does
    // nothing. The new current row triggers ListaVideoValidate() through the signal connected
    // above.
    const auto muovi = [this](int step) {
        const int row = ListaVideo->currentRow();
        for (int next = row + step; next >= 0 && next < ListaVideo->count(); next += step) {
            if (!ListaVideo->item(next)->isHidden()) {
                ListaVideo->setCurrentRow(next);
                return;
            }
        }
    };
    // Captured by copy, since the local lambda is gone by the time a button is clicked.
    connect(BtVidSu, &QPushButton::clicked, this, [muovi] { muovi(-1); });
    connect(BtVidGiu, &QPushButton::clicked, this, [muovi] { muovi(1); });
}

void TFormVideo::creaPannelloDestro() {
    PnRight = new QWidget(this);
    PnRight->setObjectName(QStringLiteral("PnRight"));
    SpWinVid = new SmoothPanel(PnRight);
    SpWinVid->setObjectName(QStringLiteral("SpWinVid"));
    SpWinVid->setColors(QColor(0x4A, 0x55, 0x4E), QColor(0x26, 0x2C, 0x28));
    SpTxtHelp = new SmoothPanel(PnRight);
    SpTxtHelp->setObjectName(QStringLiteral("SpTxtHelp"));
    SpFncHelp = new SmoothPanel(PnRight);
    SpFncHelp->setObjectName(QStringLiteral("SpFncHelp"));
    LbDurata = new QLabel(SpFncHelp);
    LbDurata->setObjectName(QStringLiteral("LbDurata"));
    LbDurata->setTextFormat(Qt::RichText);
    Bt_AutoSeq = panelButton(SpFncHelp, "Bt_AutoSeq", QStringLiteral("Prosecuzione al video successivo"),
                             QStringLiteral("|Attiva l'avanzamento automatico al video successivo nella lista [A]"));
    Bt_AutoSeq->setCheckable(true);
    BtMenu = panelButton(SpFncHelp, "BtMenu", QStringLiteral("Menu"),
                         QStringLiteral("|Uscita e ritorno al menu generale [ESC]"));
    for (QPushButton* button : {Bt_AutoSeq, BtMenu}) {
        button->setMinimumHeight(34);
        button->setStyleSheet(QStringLiteral(
            "QPushButton{font:bold 10pt \"Arial\";color:#1f2a1a;background:#ccddbf;border:1px solid #44573c;"
            "border-radius:4px;padding:0 10px;}QPushButton:hover{background:#e0f1cf;}"
            "QPushButton:checked{background:#8fb27a;color:white;}"));
    }
    auto* functions = new QHBoxLayout(SpFncHelp);
    functions->addWidget(LbDurata, 1);
    functions->addWidget(Bt_AutoSeq);
    functions->addWidget(BtMenu);
    // The button closes the form just as a close request from the desktop does, so both leave
    // through the same path.
    connect(BtMenu, &QPushButton::clicked, this, &QWidget::close);
}

void TFormVideo::creaComandi() {
    LbHelp = new QLabel(SpTxtHelp);
    LbHelp->setObjectName(QStringLiteral("LbHelp"));
    LbHelp->setStyleSheet(QStringLiteral("color:#1f2a1a;"));
    m_fontAiuto = QFont(QStringLiteral("Arial"), 10);
    LbHelp->setFont(m_fontAiuto);
    TimeLineImage = new DragBar(QColor(0xC8, 0xD2, 0xCB), QColor(0x3E, 0x8E, 0x5A), SpTxtHelp);
    TimeLineImage->setObjectName(QStringLiteral("TimeLineImage"));
    TimeLineImage->setFixedHeight(14);
    TimeLineImage->setProperty(
        "hint",
        QStringLiteral("|Ricerca - cliccando lungo la barra si sposta la visualizzazione ad un nuovo punto del video"));
    JfB_START = transportButton(SpTxtHelp, "JfB_START", QStyle::SP_MediaSkipBackward,
                                QStringLiteral("|Riavvia il video corrente dal principio [B - Home]"));
    JfB_REW = transportButton(SpTxtHelp, "JfB_REW", QStyle::SP_MediaSeekBackward,
                              QStringLiteral("|Ricerca indietro veloce [R - Freccia sinistra]"));
    JfB_STOP = transportButton(SpTxtHelp, "JfB_STOP", QStyle::SP_MediaStop,
                               QStringLiteral("|Ferma e chiude il video in visione [S - End]"));
    JfB_FF = transportButton(SpTxtHelp, "JfB_FF", QStyle::SP_MediaSeekForward,
                             QStringLiteral("|Ricerca avanti veloce [F - Freccia destra]"));
    JfB_PLAY = transportButton(SpTxtHelp, "JfB_PLAY", QStyle::SP_MediaPlay,
                               QStringLiteral("|Avvia il filmato o lo mette in pausa se è già in play [P - Spazio]"));
    Bt_NoAUDIO = transportButton(SpTxtHelp, "Bt_NoAUDIO", QStyle::SP_MediaVolume,
                                 QStringLiteral("|Disattiva o attiva l'audio del filmato [M - Del]"));
    Bt_NoAUDIO->setCheckable(true);
    Bt_VolMeno = transportButton(SpTxtHelp, "Bt_VolMeno", QStyle::SP_CustomBase,
                                 QStringLiteral("|VOLUME - Abbassa il volume audio dei filmati [-]"));
    Bt_VolMeno->setText(QStringLiteral("\u2212"));
    Bt_VolPiu = transportButton(SpTxtHelp, "Bt_VolPiu", QStyle::SP_CustomBase,
                                QStringLiteral("|VOLUME - Alza il volume audio dei filmati [+]"));
    Bt_VolPiu->setText(QStringLiteral("+"));
    QFont volumeFont = Bt_VolPiu->font();
    volumeFont.setPointSize(16);
    volumeFont.setBold(true);
    for (QToolButton* button : {Bt_VolMeno, Bt_VolPiu})
        button->setFont(volumeFont);
    VolumeImage = new DragBar(QColor(0xC8, 0xD2, 0xCB), QColor(0xD9, 0x8C, 0x2B), SpTxtHelp);
    VolumeImage->setObjectName(QStringLiteral("VolumeImage"));
    VolumeImage->setFixedSize(120, 14);
    mostraPlay(false);

    auto* buttons = new QHBoxLayout;
    for (QToolButton* button : {JfB_START, JfB_REW, JfB_STOP, JfB_FF, JfB_PLAY})
        buttons->addWidget(button);
    // The stretch keeps the transport buttons at the left and the volume controls at the right.
    buttons->addStretch(1);
    // The list type is spelled out because the elements are pointers to different classes, from
    // which no common type would be deduced.
    for (QWidget* control : std::initializer_list<QWidget*>{Bt_NoAUDIO, Bt_VolMeno, VolumeImage, Bt_VolPiu})
        buttons->addWidget(control);
    auto* help = new QVBoxLayout(SpTxtHelp);
    help->setSpacing(6);
    help->addWidget(LbHelp);
    help->addWidget(TimeLineImage);
    help->addLayout(buttons);

    // All these controls send their events through this form's eventFilter(). A new control with a
    // hint has to be added here if the filter is to see it.
    for (QWidget* control :
         std::initializer_list<QWidget*>{TimeLineImage, VolumeImage, JfB_START, JfB_REW, JfB_STOP, JfB_FF, JfB_PLAY,
                                         Bt_NoAUDIO, Bt_VolMeno, Bt_VolPiu, BtVidSu, BtVidGiu, Bt_AutoSeq, BtMenu})
        control->installEventFilter(this);

    connect(JfB_PLAY, &QToolButton::clicked, this, &TFormVideo::JfB_PLAYClick);
    connect(JfB_START, &QToolButton::clicked, this, &TFormVideo::STARTClick);
    // The sign appears when the button goes down; the stop itself waits for the click, which needs
    // the release to be on the button.
    connect(JfB_STOP, &QToolButton::pressed, this, [] { PlayPauseAni(amStop); });
    connect(JfB_STOP, &QToolButton::clicked, this, &TFormVideo::JfB_STOPClick);
    connect(JfB_REW, &QToolButton::clicked, this, &TFormVideo::JfB_REWClick);
    connect(JfB_FF, &QToolButton::clicked, this, &TFormVideo::JfB_FFClick);
    // A search button does two things: its click handler runs once on release, and TimerNav steps
    // while it is held. The first tick comes after 200 ms, so a short click gives no timer step,
    // while holding for 700 ms gives about three.
    connect(JfB_REW, &QToolButton::pressed, this, [this] {
        TimerNav.start();
        PlayPauseAni(amRew);
    });
    connect(JfB_FF, &QToolButton::pressed, this, [this] {
        TimerNav.start();
        PlayPauseAni(amFf);
    });
    // Without this the timer would go on ticking after the button is let go.
    for (QToolButton* button : {JfB_REW, JfB_FF})
        connect(button, &QToolButton::released, &TimerNav, &QTimer::stop);
    connect(Bt_NoAUDIO, &QToolButton::clicked, this, &TFormVideo::NoAudioClick);
    connect(Bt_VolMeno, &QToolButton::clicked, this, [this] {
        PlayPauseAni(amVolm);
        RegVolume(QStringLiteral("-"));
    });
    connect(Bt_VolPiu, &QToolButton::clicked, this, [this] {
        PlayPauseAni(amVolp);
        RegVolume(QStringLiteral("+"));
    });
    // The volume follows the press at once. The time line leaves the press out and seeks on drags
    // and on the release, so a plain click seeks once, when the button is let go.
    connect(VolumeImage, &DragBar::pressed, this, &TFormVideo::VolumeDrag);
    connect(VolumeImage, &DragBar::dragged, this, &TFormVideo::VolumeDrag);
    connect(TimeLineImage, &DragBar::dragged, this, &TFormVideo::TimeLineSeek);
    connect(TimeLineImage, &DragBar::released, this, &TFormVideo::TimeLineSeek);
}

// Puts the form and its panels in place and resets the display and time line to "no clip". The
// sizes are read after the form has taken the login form's geometry, and m_hosts is filled after
// the panels are placed; either step done earlier would work with old measures.
void TFormVideo::PreparaFinestra() {
    if (liveForm<TFormLogin>())
        setGeometry(liveForm<TFormLogin>()->geometry());
    const int W = width();
    const int H = height();
    PnLeft->setGeometry(0, 0, kPnLeftWidth, H);
    // The lower 150 pixels are kept for the selection panel: at a height of 768 the list runs from
    // 8 to 618, and the selection panel from there to 760.
    SpMenuVid->setGeometry(8, 8, kPnLeftWidth - 16, H - 8 - 150);
    SpSeleInc->setGeometry(8, H - 150, kPnLeftWidth - 16, 142);
    PnRight->setGeometry(kPnLeftWidth, 0, W - kPnLeftWidth, H);
    const int right = PnRight->width();
    SpWinVid->setGeometry(2, 8, right - 10, 532);
    // Each of the three panels starts 2 pixels above the end of the one before: the video panel
    // ends at 540 and this one begins at 538.
    SpTxtHelp->setGeometry(2, 538, right - 10, 120);
    SpFncHelp->setGeometry(2, 656, right - 10, H - 656 - 2);
    // Copies for videoLayoutFor(). The rectangles are relative to their parents: PnRight's to this
    // form, SpWinVid's to PnRight.
    m_hosts.formVideo = geometry();
    m_hosts.pnLeftWidth = PnLeft->width();
    m_hosts.pnRight = PnRight->geometry();
    m_hosts.spWinVid = SpWinVid->geometry();
    // Schermo is a child of the form and not of PnRight, so the panel's x is added. In a panel 700
    // wide the display starts 27 pixels in: 30 to centre it, less 3.
    Schermo->move(PnRight->x() + (PnRight->width() - 640) / 2 - 3, SpWinVid->y() + 38);
    // Five pixels up and left, the width of the frame's border, so that its hole falls on the
    // display.
    RoundMask->move(Schermo->x() - 5, Schermo->y() - 5);
    Schermo->clear();
    Schermo->hide();
    // An empty time line is position 0 in a length that is not zero; both are set before
    // UpdateTimeLine() is called.
    m_engine.DurataVideo = 1;
    m_engine.PosizioneVideo = 0;
    UpdateTimeLine();
    RoundMask->show();
    RoundMask->raise();
    LbDurata->clear();
}

void TFormVideo::CaricaTestiPannelli() {
    // The texts are fetched for the student's language at the time of the call, so a change of
    // IdLingua shows after another call.
    SpWinVid->setCaption(tableText(Txt::Video, studentSession().IdLingua));
    SpMenuVid->setCaption(tableText(Txt::MenuFilmati, studentSession().IdLingua));
    SpSeleInc->setCaption(tableText(Txt::FilmatoSelezionato, studentSession().IdLingua));
    SpFncHelp->setCaption(tableText(Txt::Funzionalita, studentSession().IdLingua));
    scriviAiuto(tableText(Txt::SelezionareFilmato, studentSession().IdLingua));
}

// Moves the video to the place and size of `VidSz`. The display is chosen first, and if it is
// missing the user gets a warning and the old size stays in force. Otherwise the layout is
// applied, m_display is switched and the size is recorded in the engine. The floating window is
// laid out here but not shown: callers do that with mostra().
void TFormVideo::SetSize(TVideoSize VidSz) {
    VideoDisplay* display = usaFinestraMobile(VidSz)
                                ? (liveForm<TFormVfloat>() ? liveForm<TFormVfloat>()->FloatDisplay : nullptr)
                                : Schermo;
    if (!display) {
        messages().MessaggioAvviso(pmaCenter,
                                   QStringLiteral("ERRORE: Player video, display (") + enumName(VidSz) +
                                       QStringLiteral(") non assegnato."),
                                   -1000, false);
        return;
    }
    // The form may have been moved since PreparaFinestra(), and a floating layout depends on where
    // it is now.
    m_hosts.formVideo = geometry();
    const VideoLayout layout = videoLayoutFor(VidSz, m_hosts);
    // Remembers which display may open the screen menu; a layout without one, or one that changes
    // nothing, leaves none.
    m_displayConMenu = layout.cambia && layout.menu ? display : nullptr;
    // A size whose layout changes nothing leaves the display and masks alone, yet is still
    // recorded at the end.
    if (layout.cambia) {
        if (layout.mobile) {
            liveForm<TFormVfloat>()->applica(layout);
            // The picture is in the floating window now, so the display in this form would just
            // show an old frame.
            Schermo->hide();
        } else {
            Schermo->setGeometry(layout.display);
            Schermo->show();
            Schermo->raise();
        }
        // Three cases: masks given by the layout are placed; a floating layout without them hides
        // the old ones; a layout inside this form without them leaves the masks as they are.
        if (layout.maschereVideo) {
            const VideoMasks& masks = *layout.maschereVideo;
            placeMask(MaskL, masks.sinistra, masks.colore, masks.visibili);
            placeMask(MaskR, masks.destra, masks.colore, masks.visibili);
            placeMask(MaskT, masks.sopra, masks.colore, masks.visibili);
            placeMask(MaskB, masks.sotto, masks.colore, masks.visibili);
        } else if (layout.mobile) {
            for (QWidget* mask : {MaskL, MaskR, MaskT, MaskB})
                mask->hide();
        }
        // For vsVovrW and vsVovrF the frame stays visible even when the layout does not ask for
        // it, and then keeps the place it had.
        RoundMask->setVisible(layout.roundMask || VidSz == vsVovrW || VidSz == vsVovrF);
        if (layout.roundMask)
            RoundMask->setGeometry(layout.roundMaskRect);
        // Schermo was raised above, so the frame has to be raised after it or it would end up
        // behind the video.
        RoundMask->raise();
        // From here on the frames hook draws on the new display.
        m_display = display;
    }
    m_engine.VideoSIZE = VidSz;
}

// Switches between the small and the large size while a clip is open. The display's height tells
// which one is on: 480 goes to FormClick() and grows, 768 goes back to SizeVideoW.
void TFormVideo::ClickSuSchermo() {
    if (m_engine.StatoVideo == VideoEngine::svChiuso || !m_display)
        return;
    if (m_display->height() != 768) {
        FormClick();
        return;
    }
    SetSize(SizeVideoW);
    // SetSize() only lays out the floating window, so a size that uses it must also have it shown
    // and raised.
    if (liveForm<TFormVfloat>() && usaFinestraMobile(SizeVideoW))
        liveForm<TFormVfloat>()->mostra();
}

void TFormVideo::FormClick() {
    // With the clip closed, enlarging is refused only when the display is already 768 high; a
    // smaller one may still grow.
    if (!m_display || (m_engine.StatoVideo == VideoEngine::svChiuso && m_display->height() == 768))
        return;
    SetSize(SizeVideoF);
    if (liveForm<TFormVfloat>() && usaFinestraMobile(SizeVideoF))
        liveForm<TFormVfloat>()->mostra();
}

// Opens a quiz clip in the floating window over `area` and plays it. It returns false with the
// reason in `error` when the window is missing or the engine cannot start the clip. The clip
// before is closed in either case, so a failure leaves none on show.
bool TFormVideo::startClip(std::unique_ptr<platform::MaskedClipReader> clip, const TClipPlan& plan, const QRect& area,
                           QString& error) {
    closeClip();
    if (!liveForm<TFormVfloat>()) {
        error = QStringLiteral("finestra video mobile non disponibile");
        return false;
    }
    // Set before the next two calls: both work out the floating window's place from m_hosts.
    m_hosts.figuraQuiz = area;
    PlayPauseAni(amWait);
    // SetSize() also records the size in the engine, which is why AvvioClip() below can be given
    // m_engine.VideoSIZE.
    SetSize(plan.type == vtCross ? vsQuizC : vsQuizV);
    // Drops the last picture of an earlier clip, which would otherwise show until the first new
    // frame.
    liveForm<TFormVfloat>()->FloatDisplay->clear();
    // The reader is moved into the call, so it cannot be used again here, even after a failure.
    if (!m_engine.AvvioClip(std::move(clip), plan.start, plan.end, m_engine.VideoSIZE, error)) {
        // The wait sign stays until it is told to go, so a failed start has to end it here. The
        // floating window itself has not been shown yet.
        if (liveForm<TFormPlayPause>())
            liveForm<TFormPlayPause>()->PlayPauseAniWaitClose();
        return false;
    }
    // The window comes up before the clip runs, so the opening frames have somewhere to be seen.
    liveForm<TFormVfloat>()->mostra();
    m_engine.PlayVideo();
    return true;
}

bool TFormVideo::clipShowing() const {
    // True while the floating window is visible, whether the clip is playing or paused.
    return liveForm<TFormVfloat>() && liveForm<TFormVfloat>()->isVisible();
}

void TFormVideo::replayClip() {
    m_engine.GotoVideo(m_engine.InizioVideo);
    // A clip that is still running is paused after the jump, so PlayVideo() starts from a clip at
    // rest in both cases.
    if (m_engine.StatoVideo == VideoEngine::svInRiproduzione)
        m_engine.PauseVideo();
    m_engine.PlayVideo();
    PlayPauseAni(amStart);
}

// Closes the engine and then hides the floating window at once, without the fade that chiudi()
// would give. startClip() calls this each time, so it also has to work with no clip open.
void TFormVideo::closeClip() {
    m_engine.Chiudi();
    if (liveForm<TFormVfloat>())
        liveForm<TFormVfloat>()->hide();
}

// The login window's components and their places on the screen.

#include "shell/FormLogin.h"

#include "core/ScreenLayout.h"
#include "core/StudentSession.h"
#include "core/TextTable.h"
#include "packages/JfPkgImages.h"
#include "packages/JfPkgVars.h"
#include "platform/BuildMarker.h"
#include "shell/LoginArtwork.h"
#include "shell/PowerOffListener.h"
#include "toolbox/TrkTools.h"
#include "widgets/GradientButton.h"
#include "widgets/PaintStrips.h"
#include "widgets/PanelReflection.h"
#include "widgets/ProgressSpinner.h"
#include "widgets/RoundedLineEdit.h"
#include "widgets/SmoothPanel.h"
#include "widgets/TouchKeyboard.h"

#include <QAction>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <iterator>

namespace {

constexpr int kArtworkWidth = 1366;
// The indicator stands still at this step while a picture is shown.
constexpr int kStoppedStepMs = 10000;
constexpr int kSpinStepMs = 60;
constexpr int kLogoSize = 104;
// Low enough for the main menu, centred over this window, to hide the name and logo whole.
constexpr int kTitleTop = 100;
constexpr int kLoginWidth = 660;
constexpr int kLoginHeight = 100;
constexpr int kLoginBottomGap = 34;
constexpr int kStatusTop = 285;
constexpr int kStatusLabelOffset = 85;
constexpr int kStatusLabelWidth = 820;
constexpr int kKeyboardGap = 50;
constexpr int kIconInset = 6;
constexpr int kIconSize = 52;
constexpr int kEditMaxLength = 10;

const QString kFontFamily = QStringLiteral("DejaVu Sans");
const QColor kDarkGreen(0x1F, 0x4D, 0x31);

QString statusText(const QString& msg) {
    return QStringLiteral("<P align=\"center\">") + msg + QStringLiteral("</P>");
}

QFont pixelFont(int pixels, bool bold = false) {
    QFont font(kFontFamily);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QLineEdit* newKeyEdit(QWidget* parent, const QString& name) {
    auto* edit = new RoundedLineEdit(QColor(0x8F, 0xAE, 0x98), QColor(0x2F, 0x66, 0x42), parent);
    edit->setObjectName(name);
    edit->setEchoMode(QLineEdit::Password);
    edit->setMaxLength(kEditMaxLength);
    edit->setFixedSize(150, 32);
    edit->setFont(pixelFont(18, true));
    // Right clicks belong to the window's own menu.
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    QPalette colours = edit->palette();
    colours.setColor(QPalette::Text, kDarkGreen);
    edit->setPalette(colours);
    return edit;
}

// Plain text colours go through the palette: a style sheet per label would slow the start.
void setTextColor(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

QLabel* newCaption(QWidget* parent, const QString& name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFont(pixelFont(15, true));
    setTextColor(label, kDarkGreen);
    return label;
}

} // namespace

void TFormLogin::buildComponents() {
    setObjectName(QStringLiteral("FormLogin"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("Vantorigo"));
    resize(1024, kWindowHeight);
    // The artwork spans the widest layout whatever the window's own: it is drawn meanwhile, and
    // so is the logo (at its size in pixels, as it always was). Drawn on the window's own ground,
    // it covers the window whole: the window's screenful is not filled first, then blended over.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_artworkInAdvance.start(QStringLiteral("Background"), QSize(kArtworkWidth, kWindowHeight), devicePixelRatioF(),
                             artworkGround());
    m_logoInAdvance.start(QStringLiteral("Logo"), QSize(kLogoSize, kLogoSize), 1);

    auto* title = new QLabel(QStringLiteral("Vantorigo"), this);
    title->setObjectName(QStringLiteral("LbTitolo"));
    title->setFont(pixelFont(58, true));
    setTextColor(title, kDarkGreen);
    title->adjustSize();
    auto* subtitle = new QLabel(QStringLiteral("Quiz per la patente di guida"), this);
    subtitle->setObjectName(QStringLiteral("LbSottotitolo"));
    subtitle->setFont(pixelFont(21));
    setTextColor(subtitle, QColor(QStringLiteral("#3F6E50")));
    subtitle->adjustSize();

    SpLogin = new SmoothPanel(this);
    SpLogin->setObjectName(QStringLiteral("SpLogin"));
    SpLogin->resize(kLoginWidth, kLoginHeight);
    Label_Cod = newCaption(SpLogin, QStringLiteral("Label_Cod"));
    EdUser = newKeyEdit(SpLogin, QStringLiteral("EdUser"));
    Label_key = newCaption(SpLogin, QStringLiteral("Label_key"));
    EdKey = newKeyEdit(SpLogin, QStringLiteral("EdKey"));
    BtOk = new GradientButton(QStringLiteral("OK"),
                              {QColor(0x5F, 0xA8, 0x77), QColor(0x2F, 0x66, 0x42), QColor(0x6D, 0xBB, 0x86),
                               QColor(0x36, 0x75, 0x50), QColor(0x24, 0x55, 0x3A), kDarkGreen, Qt::white},
                              SpLogin);
    BtOk->setObjectName(QStringLiteral("BtOk"));
    BtOk->setFixedSize(78, 34);
    BtOk->setFont(pixelFont(16, true));
    BtOk->setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(SpLogin);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(Label_Cod);
    row->addWidget(EdUser);
    row->addSpacing(14);
    row->addWidget(Label_key);
    row->addWidget(EdKey);
    row->addStretch();
    row->addWidget(BtOk);

    SpLoginRiflesso = new PanelReflection(SpLogin, this);
    SpLoginRiflesso->setObjectName(QStringLiteral("SpLoginRiflesso"));

    KeyBoard = new TouchKeyboard(this);
    KeyBoard->setObjectName(QStringLiteral("KeyBoard"));
    KeyBoard->hide();

    LabelOperation = new QLabel(this);
    LabelOperation->setObjectName(QStringLiteral("LabelOperation"));
    LabelOperation->setTextFormat(Qt::RichText);
    LabelOperation->setFont(pixelFont(19, true));
    setTextColor(LabelOperation, kDarkGreen);
    LabelOperation->resize(kStatusLabelWidth, 34);
    LabelOperation->setAttribute(Qt::WA_TransparentForMouseEvents);
    CircularProgress = new ProgressSpinner(this);
    CircularProgress->setObjectName(QStringLiteral("CircularProgress"));
    CircularProgress->hide();
    IconOperation = new QLabel(this);
    IconOperation->setObjectName(QStringLiteral("IconOperation"));
    IconOperation->resize(kIconSize, kIconSize);
    IconOperation->hide();

    PanelVar = new QWidget(this);
    PanelVar->setObjectName(QStringLiteral("PanelVar"));
    auto* info = new QVBoxLayout(PanelVar);
    info->setContentsMargins(0, 0, 0, 0);
    info->setSpacing(0);
    JfLabel1 = new QLabel(QStringLiteral("Vantorigo"), PanelVar);
    JfLabel1->setObjectName(QStringLiteral("JfLabel1"));
    JfLabel1->setFont(pixelFont(13, true));
    setTextColor(JfLabel1, QColor(QStringLiteral("#2F5A3E")));
    VtVersion = new QLabel(QStringLiteral("Versione ") + platform::buildText(platform::ownFileVersion()), PanelVar);
    VtVersion->setObjectName(QStringLiteral("VtVersion"));
    VtVersion->setFont(pixelFont(12));
    setTextColor(VtVersion, QColor(QStringLiteral("#2F5A3E")));
    info->addWidget(JfLabel1, 0, Qt::AlignRight);
    info->addWidget(VtVersion, 0, Qt::AlignRight);
    PanelVar->adjustSize();

    PopupLogin = new QMenu(this);
    PopupLogin->setObjectName(QStringLiteral("PopupLogin"));
    PopupLogin->setFont(pixelFont(15));
    PpOpzioni = PopupLogin->addAction(QStringLiteral("Opzioni insegnante"));
    PpMinimizza = PopupLogin->addAction(QStringLiteral("Minimizza"));
    PopupLogin->addSeparator();
    PpUscita = PopupLogin->addAction(QStringLiteral("Uscita"));

    TimerActivate = new QTimer(this);
    TimerActivate->setSingleShot(true);
    TimerActivate->setInterval(400);
    TimerPowerOff = new QTimer(this);
    TimerPowerOff->setSingleShot(true);
    IdUDPServer = new PowerOffListener(this);

    JfPkgSignal = new TJfPkgImages(this);
    JfPkgSignal->setObjectName(QStringLiteral("JfPkgSignal"));
    JfPkgLibro = new TJfPkgImages(this);
    JfPkgLibro->setObjectName(QStringLiteral("JfPkgLibro"));
    JfPkgVars_VR = new TJfPkgVars(this);
    JfPkgVars_VR->setObjectName(QStringLiteral("JfPkgVars_VR"));

    placeComponents();
}

void TFormLogin::placeComponents() {
    const int w = width();
    const int h = height();
    auto* title = findChild<QLabel*>(QStringLiteral("LbTitolo"));
    auto* subtitle = findChild<QLabel*>(QStringLiteral("LbSottotitolo"));
    if (title && subtitle) {
        const int textWidth = std::max(title->width(), subtitle->width());
        const int left = (w - (kLogoSize + 24 + textWidth)) / 2;
        m_logoPlace = QPoint(left, kTitleTop);
        title->move(left + kLogoSize + 24, kTitleTop);
        subtitle->move(left + kLogoSize + 28, kTitleTop + title->height());
    }

    SpLogin->move((w - SpLogin->width()) / 2, h - kLoginBottomGap - SpLogin->height());
    SpLoginRiflesso->setGeometry(SpLogin->x(), SpLogin->y() + SpLogin->height(), SpLogin->width(), kLoginBottomGap);

    // The status line and the keyboard stand where every layout expects them.
    CircularProgress->move((w - CircularProgress->width()) / 2, kStatusTop);
    LabelOperation->move((w - LabelOperation->width()) / 2, CircularProgress->y() + kStatusLabelOffset);
    IconOperation->move(CircularProgress->x() + kIconInset, CircularProgress->y() + kIconInset);
    KeyBoard->move((w - KeyBoard->width()) / 2, SpLogin->y() - kKeyboardGap - KeyBoard->height());

    PanelVar->move(w - PanelVar->width() - 24, h - PanelVar->height() - 14);
}

QRect TFormLogin::brandArea() const {
    QRect area(m_logoPlace, QSize(kLogoSize, kLogoSize));
    for (const char* name : {"LbTitolo", "LbSottotitolo"})
        if (const auto* label = findChild<QLabel*>(QLatin1String(name)))
            area |= label->geometry();
    return area;
}

// Drawn when first asked for, each on its own: the menu asks for its contents icon at every show.
QPixmap TFormLogin::operationImage(int index) {
    static const char* const names[] = {"ErrorCircle",     "ErrorLock",       "ErrorDeny",      "CheckOk",
                                        "IcnContentKey_1", "IcnContentKey_2", "IcnContentKey_3"};
    constexpr int count = int(std::size(names));
    if (index < 0 || index >= count)
        return {};
    if (OperationImages.size() < count)
        OperationImages.resize(count);
    if (OperationImages[index].isNull())
        OperationImages[index] = LoginPicture(QLatin1String(names[index]), QSize(kIconSize, kIconSize));
    return OperationImages[index];
}

QColor TFormLogin::artworkGround() const {
    QColor ground = palette().color(QPalette::Window);
    ground.setAlpha(255);
    return ground;
}

QRect TFormLogin::artworkPlace() const {
    return {(width() - kArtworkWidth) / 2, 0, kArtworkWidth, kWindowHeight};
}

void TFormLogin::prepareArtwork() {
    const QRect place = artworkPlace();
    const qreal ratio = devicePixelRatioF();
    if (!m_artwork.isNull() && m_artworkPlace == place && qFuzzyCompare(m_artwork.devicePixelRatio(), ratio))
        return;
    QImage picture = m_artworkInAdvance.take(place.size(), ratio);
    if (picture.isNull())
        picture = DrawnLoginPicture(QStringLiteral("Background"), place.size(), ratio, artworkGround());
    // Taken as it is: looking for see-through pixels in a screenful, then converting it, would
    // cost the first picture more than drawing it.
    m_artwork = QPixmap::fromImage(std::move(picture), Qt::NoOpaqueDetection);
    m_artworkPlace = place;
}

void TFormLogin::paintEvent(QPaintEvent* event) {
    if (m_logo.isNull()) {
        QImage logo = m_logoInAdvance.take(QSize(kLogoSize, kLogoSize), 1);
        m_logo = logo.isNull() ? LoginPicture(QStringLiteral("Logo"), QSize(kLogoSize, kLogoSize))
                               : QPixmap::fromImage(std::move(logo));
    }
    QPainter painter(this);
    // The artwork is drawn for the widest layout: narrower windows show its middle. It is kept
    // aside, since every step of a login repaints the status line, and the back form laid over
    // the login when the menu opens repaints all of it, before the menu's own first picture.
    // Only what is painted is copied, in strips (widgets/PaintStrips.h): the thin frame of veil
    // around the opening menu, clipped out of the whole artwork, went to the thread pool.
    prepareArtwork();
    const qreal ratio = m_artwork.devicePixelRatio();
    forEachPaintStrip(event->region() & m_artworkPlace, [&](const QRect& strip) {
        const QRectF source(QPointF(strip.topLeft() - m_artworkPlace.topLeft()) * ratio, QSizeF(strip.size()) * ratio);
        painter.drawPixmap(strip, m_artwork, source);
    });
    painter.setClipRegion(event->region());
    painter.drawPixmap(m_logoPlace, m_logo);
    // Once this picture has gone to the screen, the start goes on.
    if (m_startAfterFirstPicture.isActive() && m_startAfterFirstPicture.interval() > 0)
        m_startAfterFirstPicture.start(0);
}

// --- Status line ---------------------------------------------------------------------------------

void TFormLogin::prepareStatusLine() {
    // The line's font is loaded, and each letter drawn, the first time the line shows a text: a
    // stand-in of the line draws the texts of a login once, off screen.
    QLabel standIn;
    standIn.setTextFormat(LabelOperation->textFormat());
    standIn.setFont(LabelOperation->font());
    standIn.resize(LabelOperation->size());
    const qreal ratio = devicePixelRatioF();
    QImage picture(standIn.size() * ratio, QImage::Format_RGB32);
    picture.setDevicePixelRatio(ratio);
    for (const Txt row : {Txt::StatoRilevazioneUtenti, Txt::StatoRicercaAllievo, Txt::StatoCaricamentoAllievo}) {
        standIn.setText(statusText(tableText(row, studentSession().IdLingua)));
        standIn.render(&picture);
    }
}

void TFormLogin::WiewOperation(const QString& Msg, int TDelay, int ImgIdx) {
    LabelOperation->setText(statusText(Msg));
    if (TDelay < 0) {
        CircularProgress->setStep(kStoppedStepMs);
        CircularProgress->stop();
        CircularProgress->hide();
        const QPixmap picture = operationImage(ImgIdx);
        IconOperation->setPixmap(picture);
        IconOperation->setVisible(!picture.isNull());
    } else {
        IconOperation->hide();
        CircularProgress->setStep(kSpinStepMs);
        CircularProgress->setVisible(!Msg.isEmpty());
        if (Msg.isEmpty())
            CircularProgress->stop();
        else
            CircularProgress->start();
    }
    // A long step may follow before the event loop runs again: see StatusPace.
    if (m_statusPace.paintNow(Msg.isEmpty(), TDelay != 0))
        LabelOperation->repaint();
    else
        LabelOperation->update();
    if (TDelay != 0) {
        TrkToolsText::Delay(std::abs(TDelay));
        IconOperation->hide();
        CircularProgress->stop();
        CircularProgress->hide();
        LabelOperation->clear();
    }
}

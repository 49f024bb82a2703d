/*
 * Builds the floating video window and passes what the user does on it to TFormVideo, whose engine
 * plays the clip. applica() takes a finished layout and places the display, masks, frame and click
 * area, while mostra() and chiudi() deal with showing and hiding. The window makes no playing
 * decision of its own except in FloatDisplayClick(), which chooses between a replay and the play
 * button's action. TFormVideo is looked up at each use, as it may not exist.
 */
#include "video/FormVfloat.h"

#include "core/Log.h"
#include "quiz/FormSimVr.h"
#include "settings/Opzioni.h"
#include "video/FormVideo.h"
#include "video/MaskBands.h"
#include "video/VideoDisplay.h"
#include "video/model/VideoEngine.h"
#include "widgets/CloseRequest.h"
#include "widgets/WindowFade.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QWindow>

namespace {

// A clip near its end mark: the last 10 frames (400 ms).
constexpr qint64 kReplayFrames = 10;

// The rounded frame around a lesson in its windowed place.
class FloatFrame : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Paints just the ring between the widget's edge and a rounded inner rectangle, so the video
    // shows through the middle.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath outer;
        outer.addRect(rect());
        QPainterPath inner;
        inner.addRoundedRect(QRectF(rect()).adjusted(6, 7, -6, -7), 12, 12);
        painter.fillPath(outer.subtracted(inner), QColor(40, 40, 40));
    }
};

} // namespace

TFormVfloat::TFormVfloat() : RegisteredForm() {
    setObjectName(QStringLiteral("FormVfloat"));
    // A tool window stays above the window it belongs to and never takes the keyboard from it.
    setWindowFlag(Qt::Tool);
    setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    FloatDisplay = new VideoDisplay(this);
    FloatDisplay->setObjectName(QStringLiteral("FloatDisplay"));
    FloatDisplay->installEventFilter(this);
    RoundMaskFloat = new FloatFrame(this);
    RoundMaskFloat->setObjectName(QStringLiteral("RoundMaskFloat"));
    // The frame covers the whole window, so without this it would take the clicks meant for the
    // display.
    RoundMaskFloat->setAttribute(Qt::WA_TransparentForMouseEvents);
    RoundMaskFloat->hide();
    MaskFloatL = newMask(this, "MaskFloatL");
    MaskFloatR = newMask(this, "MaskFloatR");
    MaskFloatT = newMask(this, "MaskFloatT");
    MaskFloatB = newMask(this, "MaskFloatB");
    // A child of the display, not of the window: it moves with the display and its position counts
    // from the display's corner.
    HotspResize = new QWidget(FloatDisplay);
    HotspResize->setObjectName(QStringLiteral("HotspResize"));
    HotspResize->installEventFilter(this);
    for (std::size_t i = 0; i < VfHotspot.size(); ++i) {
        VfHotspot[i] = new QWidget(FloatDisplay);
        VfHotspot[i]->setObjectName(QStringLiteral("VfHotspot%1").arg(i + 1));
        VfHotspot[i]->setCursor(Qt::PointingHandCursor);
        VfHotspot[i]->resize(80, 80);
        // Hidden until the trainer uses them; a visible one would take clicks away from the
        // display.
        VfHotspot[i]->hide();
    }
    resize(640, 480);
    // The display has no way out of its own: the desktop's close leaves the lessons as "Menu" does,
    // or ends the clip it shows over another window.
    routeCloseRequests(this, [] {
        TFormVideo* lessons = liveForm<TFormVideo>();
        if (lessons && lessons->isVisible())
            lessons->close();
        else if (lessons)
            lessons->closeClip();
    });
    publishForm();
}

void TFormVfloat::applica(const VideoLayout& layout) {
    setGeometry(layout.finestraMobile);
    FloatDisplay->setGeometry(layout.display);
    FloatDisplay->setBackground(layout.sfondoDisplay);
    const VideoMasks& masks = layout.maschereMobile;
    placeMask(MaskFloatL, masks.sinistra, masks.colore, masks.visibili);
    placeMask(MaskFloatR, masks.destra, masks.colore, masks.visibili);
    placeMask(MaskFloatT, masks.sopra, masks.colore, masks.visibili);
    placeMask(MaskFloatB, masks.sotto, masks.colore, masks.visibili);
    RoundMaskFloat->setGeometry(rect());
    RoundMaskFloat->setVisible(layout.roundMaskMobile);
    RoundMaskFloat->raise();
    // The layout gives the area in window coordinates, the widget needs display ones: an area at x
    // 100 on a display at x 20 goes to 80.
    HotspResize->setGeometry(layout.hotspot.translated(-layout.display.topLeft()));
    // Set before applyRegion(), which reads it. The setGeometry() above may already have run
    // applyRegion() through resizeEvent() with the old value, so the call below is needed.
    m_rounded = layout.angoliArrotondati;
    applyRegion();
}

void TFormVfloat::applyRegion() {
    if (!m_rounded) {
        // A mask from an earlier rounded layout would go on cutting the corners of this one.
        clearMask();
        return;
    }
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(0, 0, width() + 1, height() + 1), 10, 10);
    setMask(QRegion(rounded.toFillPolygon().toPolygon()));
}

void TFormVfloat::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The mask is made for one size, so each resize needs a new one, also when PlayPauseAni() sets
    // the geometry without applica().
    applyRegion();
}

void TFormVfloat::mostra() {
    WriteLog(QString(), 5, QStringLiteral("TFormVfloat.FormShow() > Show form display float video"));
    QWidget* owner = QApplication::activeWindow();
    if (owner && owner != this) {
        // winId() makes the native window exist; before that windowHandle() may be null and there
        // would be nothing to tie to the owner.
        winId();
        owner->winId();
        windowHandle()->setTransientParent(owner->windowHandle());
    }
    // A window already visible is not faded again: it is set to full opacity and raised, so a
    // change of layout does not blink.
    const bool fade = Opzioni.AlphaBlendVideo && !isVisible();
    setWindowOpacity(fade ? 0.0 : 1.0);
    show();
    raise();
    if (fade)
        fadeWindow(this, 0, 255, 5, 8);
}

void TFormVfloat::chiudi() {
    if (!isVisible())
        return;
    if (Opzioni.AlphaBlendVideo)
        fadeWindow(this, 255, 0, 10, 8);
    // Masks are put back by the next applica(), which sets their place and visibility anew.
    for (QWidget* mask : {MaskFloatL, MaskFloatR, MaskFloatT, MaskFloatB})
        mask->hide();
    hide();
    WriteLog(QString(), 5, QStringLiteral("TFormVfloat.FormClose() > Close form display float video"));
}

void TFormVfloat::FloatDisplayClick() {
    if (!liveForm<TFormVideo>())
        return;
    VideoEngine& engine = liveForm<TFormVideo>()->engine();
    engine.PosizioneVideo = engine.GetCurrentPosition();
    // Positions are in engine units and marks in frames, hence the factor. With an end mark of
    // 100, a position at frame 90 or later counts as near the end.
    const bool nearTheEnd = engine.PosizioneVideo >= (engine.FineVideo - kReplayFrames) * VideoEngine::kUnitsPerFrame;
    // What the quiz form's video button does with a clip on show: it plays it again.
    if (isClipDelQuiz(engine.VideoSIZE) && isVisible() && nearTheEnd) {
        liveForm<TFormVideo>()->replayClip();
        return;
    }
    liveForm<TFormVideo>()->JfB_PLAYClick();
}

bool TFormVfloat::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == FloatDisplay || watched == HotspResize) && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // The click area changes the video's size for lessons. While the quiz form is visible, it
        // acts like the rest of the display.
        if (watched == HotspResize && liveForm<TFormVideo>() &&
            !(liveForm<TFormSimVr>() && liveForm<TFormSimVr>()->isVisible()))
            liveForm<TFormVideo>()->ClickSuSchermo();
        else
            FloatDisplayClick();
        // The release is used up here, so neither widget handles it a second time.
        return true;
    }
    // If TFormVideo shows no menu for this display, the event goes on to the usual handling.
    if (watched == FloatDisplay && event->type() == QEvent::ContextMenu && liveForm<TFormVideo>() &&
        liveForm<TFormVideo>()->MostraMenuSchermo(FloatDisplay, static_cast<QContextMenuEvent*>(event)->globalPos()))
        return true;
    return QWidget::eventFilter(watched, event);
}

// Keys that do arrive here are sent on to TFormVideo, so its shortcuts work from this window too.
void TFormVfloat::keyPressEvent(QKeyEvent* event) {
    if (liveForm<TFormVideo>())
        QCoreApplication::sendEvent(liveForm<TFormVideo>(), event);
}

void TFormVfloat::keyReleaseEvent(QKeyEvent* event) {
    if (liveForm<TFormVideo>())
        QCoreApplication::sendEvent(liveForm<TFormVideo>(), event);
}

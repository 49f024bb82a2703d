#include "widgets/FormOverlays.h"

#include "widgets/PaintStrips.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <functional>
#include <utility>

namespace {

const QString kVeilName = QStringLiteral("FormOverlay");
// The longest the rest of the veils waits for the opening window's first picture: a window that
// never paints (it failed to open) does not leave the ones beneath half veiled.
constexpr int kLatestRestMs = 250;

// Which part of its window a veil lies over: all of it, or only what lies within, or only what lies
// outside, a frame (screen coordinates).
struct VeilPart {
    QRect frame;
    bool outside = false;
};

// A sheet of colour at an alpha over a picture (the screen's veil) or over the window it lies in.
class Veil : public QWidget {
public:
    Veil(QWidget* parent, Qt::WindowFlags flags, const QColor& colour, int alpha, const QPixmap& below = {},
         const VeilPart& part = {})
        : QWidget(parent, flags), m_colour(colour), m_below(below), m_part(part) {
        m_colour.setAlpha(alpha);
        setObjectName(kVeilName);
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_ShowWithoutActivating);
        // Whatever lies below is out of reach while the veil is on: it swallows the pointer.
        setEnabled(false);
        setAttribute(Qt::WA_NoMousePropagation);
        if (parent && !isWindow())
            parent->installEventFilter(this);
    }

    // A window's veil lies over what of the window shows: its own shape, less what is spared, in
    // its part of the window.
    void spare(const QRegion& spared) {
        m_spared = spared;
        const QPoint origin = parentWidget()->mapToGlobal(QPoint(0, 0));
        QRegion shown = parentWidget()->mask().isEmpty() ? QRegion(parentWidget()->rect()) : parentWidget()->mask();
        shown -= spared.translated(-origin);
        if (!m_part.frame.isNull()) {
            const QRegion frame(m_part.frame.translated(-origin));
            shown = m_part.outside ? shown - frame : shown & frame;
        }
        // An empty mask would be no mask at all: a veil over nothing stays hidden instead.
        m_coversSomething = !shown.isEmpty();
        if (shown == QRegion(parentWidget()->rect()))
            clearMask();
        else if (m_coversSomething)
            setMask(shown);
        if (m_laid)
            setVisible(m_coversSomething);
    }

    void lay() {
        m_laid = true;
        if (!m_coversSomething)
            return;
        show();
        raise();
    }

protected:
    // A veil is a screenful of blending: painted in strips (widgets/PaintStrips.h).
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        const qreal scaleX = m_below.isNull() ? 1 : m_below.width() / qreal(width());
        const qreal scaleY = m_below.isNull() ? 1 : m_below.height() / qreal(height());
        forEachPaintStrip(event->region(), [&](const QRect& strip) {
            if (!m_below.isNull())
                painter.drawPixmap(
                    strip, m_below,
                    QRectF(strip.x() * scaleX, strip.y() * scaleY, strip.width() * scaleX, strip.height() * scaleY));
            painter.fillRect(strip, m_colour);
        });
    }

    // A window's veil keeps to the window's size and above everything added to it later.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parent()) {
            if (event->type() == QEvent::Resize) {
                setGeometry(parentWidget()->rect());
                spare(m_spared);
            } else if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildPolished)
                raise();
        }
        return false;
    }

private:
    QColor m_colour;
    QPixmap m_below;
    VeilPart m_part;
    QRegion m_spared;
    bool m_coversSomething = true;
    bool m_laid = false;
};

// Calls `layRest` once the window opening over the veils has painted its first picture: on the
// event loop's next pass, when that picture is on its way to the screen.
class RestLayer : public QObject {
public:
    RestLayer(QWidget* opening, std::function<void()> layRest) : QObject(opening), m_layRest(std::move(layRest)) {
        opening->installEventFilter(this);
        QTimer::singleShot(kLatestRestMs, this, [this] { layNow(); });
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_due) {
            m_due = true;
            QTimer::singleShot(0, this, [this] { layNow(); });
        }
        return false;
    }

private:
    void layNow() {
        if (m_layRest)
            std::exchange(m_layRest, nullptr)();
        deleteLater();
    }

    std::function<void()> m_layRest;
    bool m_due = false;
};

bool veiled(const QWidget* window) {
    return window->isVisible() && window->objectName() != kVeilName && window->windowType() != Qt::ToolTip &&
           window->windowType() != Qt::Popup;
}

} // namespace

void FormOverlays::grayForms(const QRegion& spared, QWidget* opening) {
    if (m_shown)
        return;
    m_shown = true;
    const QRect frame = opening ? opening->frameGeometry() : QRect();
    const auto veilOver = [&](QWidget* window, bool outside) {
        auto* veil = new Veil(window, Qt::Widget, Qt::white, 120, {}, {frame, outside});
        veil->setGeometry(window->rect());
        // A shaped window keeps its shape under the veil.
        veil->spare(spared);
        m_overlays << veil;
        return veil;
    };
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (!veiled(window) || window == opening)
            continue;
        veilOver(window, false)->lay();
        if (opening)
            m_rest << veilOver(window, true);
    }
    if (opening)
        m_restLayer = new RestLayer(opening, [this] { layRest(); });
}

void FormOverlays::layRest() {
    for (const QPointer<QWidget>& veil : std::as_const(m_rest))
        if (veil)
            static_cast<Veil*>(veil.data())->lay();
    m_rest.clear();
}

void FormOverlays::grayDesktop() {
    if (m_shown)
        return;
    m_shown = true;
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (QScreen* screen : screens) {
        auto* veil = new Veil(
            nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus | Qt::WindowStaysOnTopHint,
            Qt::black, 64, screen->grabWindow(0));
        veil->setGeometry(screen->geometry());
        veil->show();
        veil->raise();
        m_overlays << veil;
    }
}

void FormOverlays::clear() {
    delete m_restLayer.data();
    m_rest.clear();
    for (const QPointer<QWidget>& overlay : std::as_const(m_overlays))
        delete overlay.data();
    m_overlays.clear();
    m_shown = false;
}

int FormOverlays::count() const {
    int alive = 0;
    for (const QPointer<QWidget>& overlay : m_overlays)
        alive += overlay ? 1 : 0;
    return alive;
}

#include "widgets/SmoothPanel.h"

#include "platform/Compositing.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>

namespace {
constexpr qreal kPanelRadius = 14;
}

SmoothPanel::SmoothPanel(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    setContentsMargins(kShadow + 14, kShadow + 10, kShadow + 14, kShadow + 12);
}

void SmoothPanel::setCaption(const QString& caption) {
    if (caption.isEmpty() != m_caption.isEmpty())
        m_frame = QPixmap();
    m_caption = caption;
    m_captionText = QPixmap();
    setContentsMargins(kShadow + 14, kShadow + (caption.isEmpty() ? 10 : kCaptionHeight + 8), kShadow + 14,
                       kShadow + 12);
    update();
}

QRect SmoothPanel::bodyRect() const {
    return rect().adjusted(kShadow + 14, kShadow + kCaptionHeight + 8, -(kShadow + 14), -(kShadow + 12));
}

QRectF SmoothPanel::captionBar() const {
    const QRectF body = outline();
    return QRectF(body.left(), body.top(), body.width(), kCaptionHeight);
}

QRect SmoothPanel::captionTextRect() const {
    return captionBar().adjusted(16, 0, -16, 0).toRect();
}

QFont SmoothPanel::captionFont() {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(16);
    font.setBold(true);
    return font;
}

void SmoothPanel::setColors(const QColor& top, const QColor& bottom) {
    m_top = top;
    m_bottom = bottom;
    m_frame = QPixmap();
    m_captionText = QPixmap();
    update();
}

void SmoothPanel::setFrameKeptWhenHidden(bool kept) {
    m_frameKeptWhenHidden = kept;
}

void SmoothPanel::setShapesWindow(bool shapes) {
    m_shapesWindow = shapes;
    shapeWindow();
}

void SmoothPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_frame = QPixmap();
    m_captionText = QPixmap();
    shapeWindow();
}

void SmoothPanel::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    shapeWindow();
}

QRectF SmoothPanel::outline() const {
    return QRectF(rect()).adjusted(kShadow, kShadow / 2.0, -kShadow, -kShadow * 1.5);
}

// A compositing manager may come or go between two showings; whether one runs is a round trip to
// the display, so it is asked once per showing, not at every move.
void SmoothPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_shapesWindow)
        return;
    m_cutsWindow = !platform::windowTranslucency();
    if (!m_cutsWindow)
        window()->clearMask();
    shapeWindow();
}

void SmoothPanel::shapeWindow() {
    if (!m_shapesWindow || !m_cutsWindow || !isVisible())
        return;
    window()->setMask(windowShape());
}

QRegion SmoothPanel::windowShape() const {
    QPainterPath shape;
    shape.addRoundedRect(outline().translated(pos()), kPanelRadius, kPanelRadius);
    return QRegion(shape.toFillPolygon().toPolygon());
}

void SmoothPanel::mouseDoubleClickEvent(QMouseEvent*) {
    emit doubleClicked();
}

void SmoothPanel::paintEvent(QPaintEvent*) {
    // Shadows, gradients and the caption's clipped shape cost more than a picture: fades and
    // the windows above repaint panels often, so the frame is drawn once per size and colour. The
    // caption (a student's name) changes more often than the frame: it is written on a copy of
    // the frame's strip below it, as it would be on the frame itself.
    const qreal ratio = devicePixelRatioF();
    if (m_frame.isNull() || m_frame.devicePixelRatio() != ratio) {
        m_frame = QPixmap((QSizeF(size()) * ratio).toSize());
        m_frame.setDevicePixelRatio(ratio);
        m_frame.fill(Qt::transparent);
        QPainter framePainter(&m_frame);
        drawFrame(framePainter);
        m_captionText = QPixmap();
    }
    const QRect textPlace = captionTextRect();
    if (m_captionText.isNull() && !m_caption.isEmpty() && !textPlace.isEmpty()) {
        m_captionText =
            m_frame.copy(QRectF(QPointF(textPlace.topLeft()) * ratio, QSizeF(textPlace.size()) * ratio).toRect());
        m_captionText.setDevicePixelRatio(ratio);
        QPainter textPainter(&m_captionText);
        textPainter.setRenderHint(QPainter::Antialiasing);
        textPainter.translate(-textPlace.topLeft());
        textPainter.setFont(captionFont());
        textPainter.setPen(Qt::white);
        textPainter.drawText(textPlace, Qt::AlignVCenter | Qt::AlignLeft, m_caption);
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_frame);
    if (!m_caption.isEmpty() && !m_captionText.isNull())
        painter.drawPixmap(textPlace.topLeft(), m_captionText);
}

// Panels of windows put away (the menu during an exam, the login panel during a session) would
// otherwise hold their pictures for nothing; showing them again draws them once more. A window
// that comes back after every exercise keeps them instead.
void SmoothPanel::hideEvent(QHideEvent* event) {
    if (!m_frameKeptWhenHidden)
        dropPictures();
    QWidget::hideEvent(event);
}

void SmoothPanel::dropPictures() {
    m_frame = QPixmap();
    m_captionText = QPixmap();
}

void SmoothPanel::drawFrame(QPainter& painter) const {
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF body = outline();

    // A soft shadow: a few widening, fading outlines below the body.
    for (int i = kShadow; i > 0; --i) {
        QPainterPath shade;
        shade.addRoundedRect(body.adjusted(-i, -i + 3, i, i + 3), kPanelRadius + i, kPanelRadius + i);
        painter.fillPath(shade, QColor(20, 50, 30, 10));
    }

    QPainterPath shape;
    shape.addRoundedRect(body, kPanelRadius, kPanelRadius);
    QLinearGradient fill(body.topLeft(), body.bottomLeft());
    fill.setColorAt(0, m_top);
    fill.setColorAt(1, m_bottom);
    painter.fillPath(shape, fill);

    if (!m_caption.isEmpty()) {
        const QRectF bar = captionBar();
        QPainterPath barShape;
        barShape.addRoundedRect(bar.adjusted(0, 0, 0, kPanelRadius), kPanelRadius, kPanelRadius);
        QLinearGradient barFill(bar.topLeft(), bar.bottomLeft());
        barFill.setColorAt(0, QColor(0x4E, 0x8C, 0x62));
        barFill.setColorAt(1, QColor(0x2F, 0x66, 0x42));
        painter.save();
        painter.setClipRect(bar);
        painter.fillPath(barShape.intersected(shape), barFill);
        painter.restore();
    }

    painter.setPen(QPen(QColor(255, 255, 255, 210), 1.2));
    painter.drawPath(shape);
}

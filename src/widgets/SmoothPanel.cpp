#include "widgets/SmoothPanel.h"

#include "platform/Compositing.h"
#include "widgets/PanelFrame.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegion>

#include <algorithm>

namespace {
// The width of the frame's middle drawn once and laid across the rest.
constexpr int kMiddleStrip = 32;
} // namespace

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

QRect SmoothPanel::captionTextRect() const {
    return panelframe::captionBar(rect()).adjusted(16, 0, -16, 0).toRect();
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
    shape.addRoundedRect(panelframe::outline(rect()).translated(pos()), panelframe::kRadius, panelframe::kRadius);
    return QRegion(shape.toFillPolygon().toPolygon());
}

void SmoothPanel::mouseDoubleClickEvent(QMouseEvent*) {
    emit doubleClicked();
}

void SmoothPanel::paintEvent(QPaintEvent*) {
    // Shadows, gradients and the caption's clipped shape cost more than a picture: fades and
    // the windows above repaint panels often, so the frame is drawn once per size and colour.
    // Only its rounded ends and a strip of its middle are drawn, the strip then laid across the
    // rest: every column between the ends is the same, and a screen-wide panel's whole picture
    // held megabytes. The caption (a student's name) changes more often than the frame: it is
    // written on a copy of the frame's strip below it, as it would be on the frame itself.
    const qreal ratio = devicePixelRatioF();
    if (m_frame.isNull() || m_frame.devicePixelRatio() != ratio) {
        const int drawn = std::min(width(), 2 * panelframe::kEndWidth + kMiddleStrip);
        m_frame = QPixmap((QSizeF(drawn, height()) * ratio).toSize());
        m_frame.setDevicePixelRatio(ratio);
        m_frame.fill(Qt::transparent);
        QPainter framePainter(&m_frame);
        panelframe::draw(framePainter, QRectF(0, 0, drawn, height()), m_top, m_bottom, !m_caption.isEmpty());
        m_captionText = QPixmap();
    }
    const QRect textPlace = captionTextRect();
    if (m_captionText.isNull() && !m_caption.isEmpty() && !textPlace.isEmpty()) {
        m_captionText = QPixmap((QSizeF(textPlace.size()) * ratio).toSize());
        m_captionText.setDevicePixelRatio(ratio);
        m_captionText.fill(Qt::transparent);
        QPainter textPainter(&m_captionText);
        textPainter.translate(-textPlace.topLeft());
        paintFrame(textPainter);
        textPainter.setRenderHint(QPainter::Antialiasing);
        textPainter.setFont(captionFont());
        textPainter.setPen(Qt::white);
        textPainter.drawText(textPlace, Qt::AlignVCenter | Qt::AlignLeft, m_caption);
    }
    QPainter painter(this);
    paintFrame(painter);
    if (!m_caption.isEmpty() && !m_captionText.isNull())
        painter.drawPixmap(textPlace.topLeft(), m_captionText);
}

// The drawn frame across the panel: its left end, its middle strip as often as it fits, its right
// end.
void SmoothPanel::paintFrame(QPainter& painter) const {
    const qreal ratio = m_frame.devicePixelRatio();
    const int drawn = qRound(m_frame.width() / ratio);
    if (drawn >= width()) {
        painter.drawPixmap(0, 0, m_frame);
        return;
    }
    const int end = panelframe::kEndWidth;
    const auto part = [&](int to, int from, int partWidth) {
        painter.drawPixmap(QRectF(to, 0, partWidth, height()), m_frame,
                           QRectF(from * ratio, 0, partWidth * ratio, m_frame.height()));
    };
    part(0, 0, end);
    for (int x = end; x < width() - end; x += kMiddleStrip)
        part(x, end, std::min(kMiddleStrip, width() - end - x));
    part(width() - end, drawn - end, end);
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

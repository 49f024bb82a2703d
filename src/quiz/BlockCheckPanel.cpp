/*
 * Shows the result of a block check in a panel that slides into its parent and goes away again.
 * mostra fills and colours the labels, then MostraPopupFineSk moves the panel in; a click or the
 * timer calls it again to take the panel out. m_tag becomes 1 when the slide has ended and returns
 * to 0 when such a request hides the panel. m_type decides whether the timer starts by itself.
 */
#include "quiz/BlockCheckPanel.h"

#include "settings/Opzioni.h"
#include "widgets/HtmlFontSizes.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

namespace {

constexpr int kTimedStayMs = 8600;
constexpr int kAfterMouseLeftMs = 300;

QLabel* label(QWidget* parent, const char* name, const QRect& geometry) {
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(geometry);
    l->setTextFormat(Qt::RichText);
    // The labels let the mouse through, so a click on the text reaches the panel's own
    // mouseReleaseEvent.
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

} // namespace

BlockCheckPanel::BlockCheckPanel(QWidget* photoPanel) : QFrame(photoPanel) {
    setObjectName(QStringLiteral("SpPopupFineSk"));
    setFixedSize(kWidth, kHeight);
    setCursor(Qt::PointingHandCursor);
    LbCaptionFineSk = label(this, "LbCaptionFineSk", {0, 0, kWidth, 34});
    LbCaptionFineSk->setIndent(14);
    LbPopupFineSk = label(this, "LbPopupFineSk", {14, 36, kWidth - 28, 70});
    LbPopupFineSk->setAlignment(Qt::AlignCenter);
    LbDettagliFineSk = label(this, "LbDettagliFineSk", {14, 96, kWidth - 28, 90});
    LbCaption2FineSk = label(this, "LbCaption2FineSk", {14, kHeight - 30, kWidth - 28, 22});
    LbCaption2FineSk->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    TimerSkOff = new QTimer(this);
    connect(TimerSkOff, &QTimer::timeout, this, &BlockCheckPanel::TimerSkOffTimer);
    hide();
}

// Centres the panel across its parent: in a parent 600 wide it rests at (600 - 433) / 2 = 83.
int BlockCheckPanel::targetLeft() const {
    return (parentWidget()->width() - width()) / 2;
}

void BlockCheckPanel::mostra(const TBlockCheckPopup& popup, TMsgVerifyEndSk type) {
    // Stored before the slide, because MostraPopupFineSk reads it to decide between hiding,
    // staying and leaving on time.
    m_type = type;
    const bool timed = type == mesTimePopup;
    // The two looks: warm for the panel that waits, green for the one that leaves by itself.
    const QString fill = timed ? QStringLiteral("rgb(236, 246, 221)") : QStringLiteral("rgb(250, 240, 222)");
    const QString captionFrom = timed ? QStringLiteral("rgb(128, 164, 96)") : QStringLiteral("rgb(176, 120, 64)");
    const QString captionTo = timed ? QStringLiteral("rgb(64, 94, 77)") : QStringLiteral("rgb(86, 67, 46)");
    const QString hintColour = timed ? QStringLiteral("rgb(64, 94, 77)") : QStringLiteral("rgb(120, 72, 30)");
    setStyleSheet(QStringLiteral("#SpPopupFineSk { background: %1; border: 2px solid %2; border-radius: 10px; }")
                      .arg(fill, captionTo));
    LbCaptionFineSk->setStyleSheet(
        QStringLiteral("font: bold 13pt 'Arial'; color: white; border-top-left-radius: 10px;"
                       " border-top-right-radius: 10px;"
                       " background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 %1, stop:1 %2);")
            .arg(captionFrom, captionTo));
    LbCaptionFineSk->setText(popup.caption);
    LbPopupFineSk->setStyleSheet(QStringLiteral("font-family: 'Arial'; color: %1;").arg(popup.errorsColor.name()));
    LbPopupFineSk->setText(htmlWithPointSizes(popup.errors));
    LbDettagliFineSk->setStyleSheet(QStringLiteral("font: 12pt 'Arial'; color: rgb(68, 87, 60);"));
    LbDettagliFineSk->setText(htmlWithPointSizes(popup.details));
    LbCaption2FineSk->setStyleSheet(QStringLiteral("font: italic 10pt 'Arial'; color: %1;").arg(hintColour));
    LbCaption2FineSk->setText(popup.hint);
    MostraPopupFineSk(true);
}

void BlockCheckPanel::MostraPopupFineSk(bool Show) {
    const int target = targetLeft();
    // Beyond the parent's right edge, where the panel is clipped away: with a parent 600 wide and
    // the target at 83, the slide starts at 693.
    const int start = parentWidget()->width() + target + 10;
    const int top = (parentWidget()->height() - height()) / 2 + 10;
    // A countdown left from an earlier showing would otherwise take the new one out too early.
    TimerSkOff->stop();
    if (m_type == mesNone) {
        hide();
        move(start, top);
        return;
    }
    if (!Show) {
        // Until the panel has reached its resting place a request to leave does nothing, so a
        // click cannot break off the first slide.
        if (x() == target && m_tag == 1) {
            hide();
            m_tag = 0;
        }
        return;
    }
    if (!window()->isVisible())
        return;
    raise();
    if (Opzioni.Param_EDisplay.GetParameter(QStringLiteral("PGraphPerform")) != QLatin1String("Minime")) {
        move(start, top);
        show();
        for (int left : slideInSteps(start, target)) {
            move(left, top);
            // Each step is drawn at once and pending events are handled; without this only the
            // last position would be seen. Mouse and timer handlers can therefore run in the
            // middle of the loop.
            repaint();
            QCoreApplication::processEvents();
        }
    } else {
        move(target, top);
        show();
    }
    m_tag = 1;
    if (m_type == mesTimePopup)
        TimerSkOff->start(kTimedStayMs);
}

// The timer is a repeating one, but MostraPopupFineSk stops it first thing, so one accepted
// timeout ends the countdown.
void BlockCheckPanel::TimerSkOffTimer() {
    if (m_tag == 1 && x() < width())
        MostraPopupFineSk(false);
}

void BlockCheckPanel::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    MostraPopupFineSk(false);
}

void BlockCheckPanel::enterEvent(QEnterEvent* event) {
    QFrame::enterEvent(event);
    // The panel stays as long as the mouse rests on it, even when its 8600 ms have nearly run out.
    TimerSkOff->stop();
}

void BlockCheckPanel::leaveEvent(QEvent* event) {
    QFrame::leaveEvent(event);
    // Starts the short countdown for both kinds of panel, so one that normally waits for a click
    // also leaves after the mouse has passed over it.
    if (m_tag == 1 && isVisible() && !TimerSkOff->isActive())
        TimerSkOff->start(kAfterMouseLeftMs);
}

/*
 * Shows a short animated sign over the floating video window. PlayPauseAni() places that window
 * and calls mostra(), which loads the steps of the mode and starts the timer; step() then picks
 * the step due by the clock and apply() sets its size and opacity. Either m_steps or m_fade drives
 * the animation, and an empty m_steps means that the fade is running. Closing the window resets
 * all of this for the next sign.
 */
#include "video/FormPlayPause.h"

#include "core/Log.h"
#include "quiz/FormSimVr.h"
#include "settings/Opzioni.h"
#include "video/FormVfloat.h"
#include "video/FormVideo.h"
#include "widgets/SteppedAnimation.h"

#include <QCloseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>

TFormPlayPause::TFormPlayPause() : RegisteredForm() {
    setObjectName(QStringLiteral("FormPlayPause"));
    // With these flags and WA_ShowWithoutActivating the sign comes up on top without taking the
    // keyboard from the window in use.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    resize(99, 100);
    m_timer.setInterval(steppedanimation::kFrameMs);
    connect(&m_timer, &QTimer::timeout, this, &TFormPlayPause::step);
    publishForm();
}

void TFormPlayPause::mostra(TaniPlaymode mode, const QRect& reference) {
    PlayMode = mode;
    // amNone starts nothing and leaves a sign already on show as it is.
    if (mode == amNone)
        return;
    m_reference = reference;
    m_steps = playPauseSteps(mode);
    m_fade.clear();
    // No step counts as shown yet, so the first tick applies its step whatever its number.
    m_shown = -1;
    // Starts at one pixel and fully transparent, so that show() does not flash the size and
    // opacity of the sign before.
    apply(1, 0);
    show();
    raise();
    m_clock.start();
    m_timer.start();
}

void TFormPlayPause::PlayPauseAniWaitClose() {
    if (isVisible()) {
        // Emptying m_steps is what switches step() over to the fade; the clock restarts because
        // the fade counts its steps from zero.
        m_steps.clear();
        m_fade = playPauseFadeOut(65);
        m_shown = -1;
        m_clock.start();
        m_timer.start();
        return;
    }
    m_timer.stop();
    m_alpha = 0;
}

void TFormPlayPause::step() {
    // By the time gone by: the step due now, its last one shown before the animation ends.
    const std::size_t count = m_steps.empty() ? m_fade.size() : m_steps.size();
    const int due = steppedanimation::dueStep(m_clock.elapsed(), kStepMs, int(count));
    const int last = int(count) - 1;
    // A late tick may be past the end: with 10 steps and 12 due, step 9 is applied and the
    // animation then ends below. With no steps at all `shown` is -1 and nothing is applied.
    const int shown = std::min(due, last);
    if (shown != m_shown && shown >= 0) {
        // The fade holds opacities alone, so the sign keeps the size it has.
        if (m_steps.empty())
            apply(width(), m_fade[std::size_t(shown)]);
        else
            apply(m_steps[std::size_t(shown)].lato, m_steps[std::size_t(shown)].alpha);
        m_shown = shown;
    }
    if (due < int(count))
        return;
    if (!m_steps.empty() && PlayMode == amWait) {
        m_steps.clear();
        m_timer.stop(); // the wait sign stays until the clip plays
        return;
    }
    close();
}

void TFormPlayPause::apply(int side, int alpha) {
    m_alpha = alpha;
    // Centres the square on the reference: with a width of 640 and a side of 100 it starts 270
    // pixels from the left.
    const QRect area(m_reference.left() + (m_reference.width() - side) / 2,
                     m_reference.top() + (m_reference.height() - side) / 2, side, side);
    setGeometry(area);
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(0, 0, side + 1, side + 1), 10, 10);
    setMask(QRegion(rounded.toFillPolygon().toPolygon()));
    setWindowOpacity(alpha / 255.0);
    update();
}

void TFormPlayPause::closeEvent(QCloseEvent* event) {
    m_timer.stop();
    m_steps.clear();
    m_fade.clear();
    // The rest of the reset; m_steps must be empty, or a later fade would be taken for a run of
    // steps.
    m_alpha = 0;
    PlayMode = amNone;
    WriteLog(QString(), 5, QStringLiteral("TFormPlayPause.FormClose() > Close form float Play/pause control video"));
    event->accept();
}

void TFormPlayPause::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor(20, 20, 20));
    // The play and pause symbol side by side, within 15 % margins.
    const qreal m = width() * 0.15;
    const QRectF inner(m, m, width() - 2 * m, height() - 2 * m);
    const qreal w = inner.width();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    QPolygonF triangle;
    triangle << QPointF(inner.left(), inner.top() + w * 0.2) << QPointF(inner.left() + w * 0.45, inner.center().y())
             << QPointF(inner.left(), inner.bottom() - w * 0.2);
    painter.drawPolygon(triangle);
    painter.drawRect(QRectF(inner.left() + w * 0.6, inner.top() + w * 0.2, w * 0.13, w * 0.6));
    painter.drawRect(QRectF(inner.left() + w * 0.85, inner.top() + w * 0.2, w * 0.13, w * 0.6));
}

void PlayPauseAni(TaniPlaymode AniPlaymode) {
    if (!liveForm<TFormVfloat>()) {
        WriteLog(QString(), 2, QStringLiteral("TFormPlayPause.PlayPauseAni() > Attenzione! FormVfloat non assegnato"));
        return;
    }
    // While the quiz form is visible the floating window goes over its figure. Otherwise it takes
    // the windowed lesson place, unless the clip is in vsVovrF or vsFull: there the window stays
    // where it is and the wait sign is left out.
    if (liveForm<TFormSimVr>() && liveForm<TFormSimVr>()->isVisible() && liveForm<TFormVideo>()) {
        liveForm<TFormVfloat>()->setGeometry(liveForm<TFormVideo>()->hosts().figuraQuiz);
    } else if (liveForm<TFormVideo>() && liveForm<TFormVideo>()->engine().VideoSIZE != vsVovrF &&
               liveForm<TFormVideo>()->engine().VideoSIZE != vsFull) {
        liveForm<TFormVfloat>()->setGeometry(videoLayoutFor(vsVovrW, liveForm<TFormVideo>()->hosts()).finestraMobile);
    } else if (AniPlaymode == amWait) {
        return;
    }
    // The floating window has been placed by now, so turning fades off drops just the sign.
    if (!Opzioni.AlphaBlendVideo)
        return;
    WriteLog(QString(), 5,
             QStringLiteral("UfPlayp/PlayPauseAn() > Crea float Play/pause control video - AniPlaymode: ") +
                 enumName(AniPlaymode));
    if (liveForm<TFormPlayPause>())
        liveForm<TFormPlayPause>()->mostra(AniPlaymode, liveForm<TFormVfloat>()->geometry());
}

/*
 * Hides a change of picture behind a white veil: run fades it in, calls the load while nothing
 * shows through, then fades it out. m_alpha carries the opacity from each step to paintEvent.
 */
#include "crossroads/CrossFade.h"

#include "core/Log.h"
#include "widgets/SteppedAnimation.h"

#include <QPainter>

namespace {

constexpr int kStep = 5;
constexpr int kStepMs = 2;
// 0, 5 ... 250 on the way in, 255, 250 ... 5 on the way out.
constexpr int kSteps = 51;

} // namespace

CrossFade::CrossFade(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void CrossFade::step(int alpha) {
    m_alpha = alpha;
    // repaint paints before it returns, so full white is drawn by the time load starts.
    repaint();
}

void CrossFade::fade(int from, int stride) {
    steppedanimation::play(
        kSteps, kStepMs,
        [this, from, stride](int index) {
            step(from + index * stride);
            return true;
        },
        QEventLoop::ExcludeUserInputEvents);
}

void CrossFade::run(const std::function<void()>& load) {
    WriteLog(QString(), 5, QStringLiteral("TFormBlend.FormShow() > Show form blend display incroci"));
    show();
    raise();
    fade(0, kStep);
    // The fade in stops at 50 * 5 = 250, so full white needs its own step.
    step(255);
    load();
    fade(255, -kStep);
    m_alpha = 0;
    hide();
    WriteLog(QString(), 5, QStringLiteral("TFormBlend.FormClose() > Close form blend display incroci"));
}

void CrossFade::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(255, 255, 255, m_alpha));
}

#include "crossroads/CrossFade.h"

#include "core/Log.h"

#include <QCoreApplication>
#include <QPainter>
#include <QThread>

namespace {

constexpr int kStep = 5;

} // namespace

CrossFade::CrossFade(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void CrossFade::step(int alpha) {
    m_alpha = alpha;
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QThread::msleep(2);
}

void CrossFade::run(const std::function<void()>& load) {
    WriteLog(QString(), 5, QStringLiteral("TFormBlend.FormShow() > Show form blend display incroci"));
    show();
    raise();
    for (int alpha = 0; alpha < 255; alpha += kStep)
        step(alpha);
    step(255);
    load();
    for (int alpha = 255; alpha > 0; alpha -= kStep)
        step(alpha);
    m_alpha = 0;
    hide();
    WriteLog(QString(), 5, QStringLiteral("TFormBlend.FormClose() > Close form blend display incroci"));
}

void CrossFade::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(255, 255, 255, m_alpha));
}

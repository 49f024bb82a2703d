#include "widgets/FormOverlays.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

QWidget* FormOverlays::addOverlay(QWidget* owner, const QRect& bounds, const QColor& colour, int alpha) {
    auto* overlay = new QWidget(owner, Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                                           (owner ? Qt::WindowFlags() : Qt::WindowStaysOnTopHint));
    overlay->setObjectName(QStringLiteral("FormOverlay"));
    overlay->setAttribute(Qt::WA_ShowWithoutActivating);
    overlay->setEnabled(false);
    overlay->setWindowOpacity(alpha / 255.0);
    QPalette colours = overlay->palette();
    colours.setColor(QPalette::Window, colour);
    overlay->setPalette(colours);
    overlay->setAutoFillBackground(true);
    overlay->setGeometry(bounds);
    overlay->show();
    overlay->raise();
    m_overlays << overlay;
    return overlay;
}

void FormOverlays::grayForms() {
    if (m_shown)
        return;
    m_shown = true;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows)
        if (window->isVisible() && window->objectName() != QLatin1String("FormOverlay") &&
            window->windowType() != Qt::ToolTip && window->windowType() != Qt::Popup)
            addOverlay(window, window->frameGeometry(), Qt::white, 120);
}

void FormOverlays::grayDesktop() {
    if (m_shown)
        return;
    m_shown = true;
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (const QScreen* screen : screens)
        addOverlay(nullptr, screen->geometry(), Qt::black, 64);
}

void FormOverlays::clear() {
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

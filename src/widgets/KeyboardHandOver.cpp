#include "widgets/KeyboardHandOver.h"

#include <QApplication>
#include <QWidget>

namespace {

// A modal window blocks every other window but those it holds.
bool blockedByModal(const QWidget* window) {
    const QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
        return false;
    for (const QWidget* w = window; w; w = w->parentWidget())
        if (w == modal)
            return false;
    return true;
}

} // namespace

void takeKeyboard(QWidget* window) {
    // Giving the keyboard waits for the display; a window that has it already is left alone.
    if (window && window->isVisible() && !window->isActiveWindow() && !blockedByModal(window))
        window->activateWindow();
}

void handKeyboardOn(QWidget* fallback) {
    QWidget* next = QApplication::activeModalWidget();
    if (!next || !next->isVisible())
        next = fallback;
    takeKeyboard(next ? next->window() : nullptr);
}

#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>

// Runs open(), which shows a modal dialog and waits in the dialog's own loop: once the dialog is
// on the screen, look(dialog) sees it and the dialog is cancelled, so that open() returns. False
// when no dialog showed.
inline bool lookAtModalDialog(const std::function<void()>& open, const std::function<void(QDialog*)>& look) {
    bool seen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        poll.stop();
        seen = true;
        look(dialog);
        dialog->reject();
    });
    poll.start(10);
    open();
    return seen;
}

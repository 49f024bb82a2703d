#pragma once

#include <QCursor>
#include <QGuiApplication>
#include <QWindow>

// Shows the hourglass for the lifetime of the object, and puts the previous cursor back on every
// way out. Does nothing without a graphical application (command-line tools).
class WaitCursor {
public:
    WaitCursor() : m_active(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
        if (m_active)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~WaitCursor() {
        if (m_active)
            QGuiApplication::restoreOverrideCursor();
    }
    WaitCursor(const WaitCursor&) = delete;

    // The display layer reads the hourglass from the cursor theme's files the first time it is
    // set, which the first wait then waits for: read it ahead, on a window nobody sees.
    static void prepare() {
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            return;
        QWindow unseen;
        unseen.create();
        unseen.setCursor(Qt::WaitCursor);
    }

    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool m_active;
};

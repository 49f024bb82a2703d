#include "stick/KeyMonitorMemo.h"

#include <QMouseEvent>

KeyMonitorMemo::KeyMonitorMemo(QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName(QStringLiteral("Memo1"));
    setReadOnly(true);
    setFont(QFont(QStringLiteral("Courier New"), 9));
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // The viewport would take the mouse for selecting text: the box itself is what moves.
    viewport()->setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(360, 300);
    hide();
}

void KeyMonitorMemo::mousePressEvent(QMouseEvent* event) {
    m_presa = event->position().toPoint();
}

void KeyMonitorMemo::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton)
        move(mapToParent(event->position().toPoint() - m_presa));
}

void KeyMonitorMemo::mouseDoubleClickEvent(QMouseEvent*) {
    hide();
}

/*
 * Answers which modifier keys are down and throws away waiting input, through whichever
 * implementation the slot holds. Purging does not search the queues: it lets the waiting events be
 * delivered while a filter on the application stops those that come from the user.
 */
#include "platform/Input.h"

#include "platform/FacilitySlot.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>

namespace platform {

namespace {

bool isUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        return true;
    default:
        return false;
    }
}

class InputSwallower final : public QObject {
public:
    // True ends the event here; timers, paints and other events go on to their receivers.
    bool eventFilter(QObject*, QEvent* event) override { return isUserInput(event->type()); }
};

class GuiInput final : public Input {
public:
    Qt::KeyboardModifiers keyboardModifiers() override {
        // A program without a GUI application has no keyboard to ask.
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            return Qt::NoModifier;
        return QGuiApplication::queryKeyboardModifiers();
    }

    void purgePendingInput() override {
        QCoreApplication* app = QCoreApplication::instance();
        if (!app)
            return;
        // Everything waiting is delivered once with the swallower in front of every object.
        InputSwallower swallower;
        // A filter on the application sees an event before its receiver does. It lives on this
        // stack, so it is removed before returning.
        app->installEventFilter(&swallower);
        QCoreApplication::sendPostedEvents();
        // Timers and other handlers may run inside this call, so the caller must be ready for
        // them; socket notifiers stay waiting.
        QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
        app->removeEventFilter(&swallower);
    }
};

FacilitySlot<Input, GuiInput> g_inputSlot;

} // namespace

Input& input() {
    return g_inputSlot.get();
}

void setInput(Input* i) {
    g_inputSlot.install(i);
}

} // namespace platform

#include "widgets/KeyOwnership.h"

#include <QCoreApplication>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>
#include <QWindow>

namespace {

class KeyOwnership final : public QObject {
public:
    explicit KeyOwnership(QObject* application) : QObject(application) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
            return false;
        // A window of the platform's: each key event from the keyboard passes it once, before
        // any widget sees it.
        auto* window = qobject_cast<QWindow*>(watched);
        if (!window)
            return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        // The physical key where the platform names it: a modifier taken between the press and
        // the release may change the key's code, never its place on the keyboard.
        const QPair<quint32, int> id(key->nativeScanCode(), key->nativeScanCode() != 0 ? 0 : key->key());
        if (type == QEvent::KeyPress && !key->isAutoRepeat()) {
            m_owner.insert(id, window);
            return false;
        }
        const bool own = m_owner.value(id) == window;
        if (type == QEvent::KeyRelease && !key->isAutoRepeat())
            m_owner.remove(id);
        return !own;
    }

private:
    QHash<QPair<quint32, int>, QPointer<QWindow>> m_owner;
};

} // namespace

void installKeyOwnership() {
    static QPointer<QObject> installed; // gone with its application
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || installed)
        return;
    installed = new KeyOwnership(application);
    application->installEventFilter(installed);
}

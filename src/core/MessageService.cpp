/*
 * Keeps the one pointer through which messages are sent, with a fallback that logs each text and
 * answers questions with mrCancel.
 */
#include "core/MessageService.h"

#include "core/Log.h"

namespace {

class LoggedMessages final : public MessageService {
public:
    void vTShowMessage(QObject*, const QStringList& righeMsg) override { log(righeMsg); }

    int DialogQuery(QObject*, TTypeMsg, const QStringList& righeMsg, int = mrNone) override {
        log(righeMsg);
        return mrCancel;
    }

    int DialogScelta(const QString& caption, const QString& html, const QList<QPair<QString, int>>&) override {
        log({caption, html});
        return mrCancel;
    }

    QPointer<QObject> MessaggioAvviso(TTypeMsg, const QString& str, int, bool) override {
        log({str});
        return nullptr;
    }

    void ChiudiAvviso(const QPointer<QObject>&) override {}

private:
    static void log(const QStringList& lines) {
        // Level 3 is the last one WriteLog still writes when ModoLogging is 1.
        WriteLog(QString(), 3, QStringLiteral("Messaggio senza finestra: ") + lines.join(QStringLiteral(" - ")));
    }
};

MessageService*& installed() {
    static MessageService* service = nullptr;
    return service;
}

} // namespace

MessageService& messages() {
    if (installed())
        return *installed();
    static LoggedMessages logged;
    return logged;
}

// Only the pointer is stored, so the service must outlive its installation; pass nullptr before
// destroying it, and messages() falls back to the log.
void setMessages(MessageService* service) {
    installed() = service;
}

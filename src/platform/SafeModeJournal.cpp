/*
 * Keeps the requests in one process-wide list, in call order until cleared, and logs each as it
 * arrives.
 */
#include "platform/SafeModeJournal.h"

#include "platform/PlatformLog.h"

namespace platform {

namespace {
// Built on first use, so it exists even for a caller running during static initialization.
QStringList& journal() {
    static QStringList j;
    return j;
}
} // namespace

void recordSafeModeRequest(const QString& facility, const QString& request) {
    const QString entry = facility + QStringLiteral(": ") + request;
    journal().append(entry);
    platformLog(5, QStringLiteral("Modalità protetta, non eseguito > ") + entry);
}

QStringList safeModeRequests() {
    return journal();
}

void clearSafeModeRequests() {
    journal().clear();
}

} // namespace platform

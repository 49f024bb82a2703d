/*
 * Reports failed saves, separating an unreachable server from other errors. saveFailed asks the
 * probe about the file's folder, and m_ongoing carries the outage from there to saveSucceeded,
 * which ends it. Three failures during one outage give three log lines and one box.
 */
#include "engine/ShareOutage.h"

#include "core/Log.h"
#include "core/MessageService.h"
#include "engine/SessionReport.h"
#include "platform/NetworkFolder.h"

#include <QFileInfo>

ShareOutage::ShareOutage(std::function<bool(const QString&)> unreachable) : m_unreachable(std::move(unreachable)) {}

std::function<bool(const QString&)> ShareOutage::defaultProbe() {
    return platform::networkFolderUnreachable;
}

QString ShareOutage::serverUnreachableText(Kept kept) {
    if (kept == Kept::OnStation)
        return QStringLiteral("Il server della scuola non è raggiungibile: le risposte date sono conservate su questa "
                              "postazione e saranno salvate nell'archivio della scuola appena il collegamento "
                              "tornerà.");
    return QStringLiteral("Il server della scuola non è raggiungibile: le risposte date restano in memoria e "
                          "saranno salvate appena il collegamento tornerà.");
}

QString ShareOutage::keptOnStationText() {
    return QStringLiteral("Le risposte date sono conservate su questa postazione e saranno salvate appena possibile.");
}

void ShareOutage::saveFailed(const QString& fileName, const QString& logLine, const QString& userLine,
                             const QString& technicalLine, Kept kept) {
    // The probe runs on each failure. An error on a reachable folder takes the ordinary path and
    // leaves m_ongoing as it was.
    if (!m_unreachable(fileName)) {
        ReportFailure(logLine, kept == Kept::OnStation ? userLine + QLatin1Char(' ') + keptOnStationText() : userLine,
                      technicalLine);
        return;
    }
    // The system's own words ("Input/output error") stay in the log for the technician.
    WriteLog(QString(), 2, logLine + QStringLiteral(" - ") + serverUnreachableText(kept));
    if (m_ongoing)
        return;
    // Set before the box appears, so that another save failing while it is open is only logged.
    m_ongoing = true;
    messages().vTShowMessage(nullptr, {serverUnreachableText(kept),
                                       QStringLiteral("Cartella del server: ") + QFileInfo(fileName).absolutePath()});
}

void ShareOutage::saveSucceeded(const QString& fileName) {
    // Ordinary successes leave no trace; only the one that ends an outage is logged, and the next
    // outage is shown again.
    if (!m_ongoing)
        return;
    m_ongoing = false;
    WriteLog(QString(), 2,
             QStringLiteral("Server di nuovo raggiungibile: salvati i dati conservati sulla postazione - FileName: ") +
                 fileName);
}

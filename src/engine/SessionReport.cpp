/*
 * Writes a failure to the log first, then shows it in a message box.
 */
#include "engine/SessionReport.h"

#include "core/Log.h"
#include "core/MessageService.h"

void ReportFailure(const QString& logLine, const QString& userLine, const QString& technicalLine) {
    WriteLog(QString(), 2, logLine);
    messages().vTShowMessage(nullptr, {userLine, technicalLine});
}

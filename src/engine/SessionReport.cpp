#include "engine/SessionReport.h"

#include "shell/Log.h"
#include "shell/TrkTools.h"

void ReportFailure(const QString& logLine, const QString& userLine, const QString& technicalLine) {
    WriteLog(QString(), 2, logLine);
    rkTools.vTShowMessage(nullptr, {userLine, technicalLine});
}

/*
 * Puts the chart back end, its error text and the test folder behind one shared loader, so the
 * three calls always speak of the same load attempt.
 */
#include "platform/ChartModule.h"

#include "platform/ChartBackend.h"
#include "platform/OnDemandModule.h"

namespace platform {

namespace {

OnDemandModule<ChartBackend>& module() {
    // QT_STRINGIFY expands the macro first, so the loader gets the name "vantorigoChartBackendV1".
    static OnDemandModule<ChartBackend> charts(
        QStringLiteral(VT_CHART_MODULE_FILE), QStringLiteral(VT_CHART_MODULE_DIR), QT_STRINGIFY(VT_CHART_BACKEND_ENTRY),
        QStringLiteral("Modulo grafici non disponibile: "));
    return charts;
}

} // namespace

ChartBackend* chartBackend() {
    return module().backend();
}

QString chartModuleError() {
    return module().error();
}

void setChartModuleFolderForTesting(const QString& folder) {
    module().setFolderForTesting(folder);
}

} // namespace platform

#pragma once

#include <QString>

namespace platform {

class ChartBackend;

// The chart back end of the charts module, loaded on the first call and never unloaded, looked
// for as the media module is. When it is missing or broken the reason is logged once and the
// answer is nullptr from then on.
ChartBackend* chartBackend();
// Why there is no back end ("Modulo grafici non disponibile: …"); empty once it is loaded.
QString chartModuleError();

// Looks only in `folder` from the next call on, and forgets an earlier answer; empty: the usual
// search again.
void setChartModuleFolderForTesting(const QString& folder);

} // namespace platform

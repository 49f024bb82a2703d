/*
 * An exported entry point with C linkage returns the module's one static backend, not the caller's
 * to delete, which makes ResultsChartView objects on request.
 */
#include "ResultsChartView.h"

#include "platform/ChartBackend.h"

namespace {

class ModuleBackend final : public platform::ChartBackend {
public:
    std::unique_ptr<platform::ChartView> newChartView(QWidget* parent) override {
        return std::make_unique<ResultsChartView>(parent);
    }
};

} // namespace

extern "C" Q_DECL_EXPORT platform::ChartBackend* VT_CHART_BACKEND_ENTRY() {
    static ModuleBackend backend;
    return &backend;
}

/*
 * Prints through Qt's print dialog: the caller's paint callback runs on the chosen printer only
 * after the user accepts, and the exported entry point hands out one shared backend.
 */
#include "platform/PrintBackend.h"

#include <QPrintDialog>
#include <QPrinter>

namespace {

class ModuleBackend final : public platform::PrintBackend {
public:
    bool print(QWidget* parent, const QString& title, const std::function<void(QPagedPaintDevice&)>& print) override {
        QPrinter printer(QPrinter::HighResolution);
        QPrintDialog dialog(&printer, parent);
        dialog.setWindowTitle(title);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        print(printer);
        return true;
    }
};

} // namespace

extern "C" Q_DECL_EXPORT platform::PrintBackend* VT_PRINT_BACKEND_ENTRY() {
    // Made on the first call and owned by this module, so a caller must not delete it.
    static ModuleBackend backend;
    return &backend;
}

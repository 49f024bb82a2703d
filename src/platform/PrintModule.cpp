/*
 * Passes each question about the print module to one OnDemandModule, built at the first call, so
 * that all of them share its state.
 */
#include "platform/PrintModule.h"

#include "platform/OnDemandModule.h"
#include "platform/PrintBackend.h"

namespace platform {

namespace {

OnDemandModule<PrintBackend>& module() {
    // QT_STRINGIFY expands the macro first, so the name follows PrintBackend.h.
    static OnDemandModule<PrintBackend> print(
        QStringLiteral(VT_PRINT_MODULE_FILE), QStringLiteral(VT_PRINT_MODULE_DIR), QT_STRINGIFY(VT_PRINT_BACKEND_ENTRY),
        QStringLiteral("Modulo di stampa non disponibile: "));
    return print;
}

} // namespace

PrintBackend* printBackend() {
    return module().backend();
}

QString printModuleError() {
    return module().error();
}

bool printModuleRequested() {
    return module().requested();
}

void setPrintModuleFolderForTesting(const QString& folder) {
    module().setFolderForTesting(folder);
}

} // namespace platform

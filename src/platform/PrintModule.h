#pragma once

#include <QString>

namespace platform {

class PrintBackend;

// The print back end of the print module, loaded on the first call and never unloaded, looked for
// as the media module is. When it is missing or broken the reason is logged once and the answer
// is nullptr from then on.
PrintBackend* printBackend();
// Why there is no back end ("Modulo di stampa non disponibile: …"); empty once it is loaded.
QString printModuleError();
// Whether anything asked for the back end yet: until then the printing library is not loaded.
bool printModuleRequested();

// Looks only in `folder` from the next call on, and forgets an earlier answer; empty: the usual
// search again.
void setPrintModuleFolderForTesting(const QString& folder);

} // namespace platform

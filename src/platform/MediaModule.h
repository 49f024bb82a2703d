#pragma once

#include <QString>

namespace platform {

class MediaBackend;

// The media back end of the shared module, loaded on the first call and never unloaded. The
// module is looked for beside the running executable, then in the build's module folder. When it
// is missing or broken the reason is logged once and the answer is nullptr from then on.
MediaBackend* mediaBackend();
// Why there is no back end ("Modulo multimediale non disponibile: …"); empty once it is loaded.
QString mediaModuleError();

// Whether anything asked for the back end yet: until then the media libraries are not loaded.
bool mediaModuleRequested();

// Looks only in `folder` from the next call on, and forgets an earlier answer (a module already
// loaded stays in memory); empty: the usual search again.
void setMediaModuleFolderForTesting(const QString& folder);

} // namespace platform

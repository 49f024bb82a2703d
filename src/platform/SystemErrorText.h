#pragma once

#include <QString>

namespace platform {

// The reason a call into the system failed, as a teacher reads it: Italian for the errors a
// school meets (a full disk, a permission, a share that went away), the system's own text for
// the others, and never "Unknown error" for a code the system knows. 0 is "no reason given".
QString systemErrorText(int errnoValue);

// The errors a network file system answers for every call while its server cannot be reached.
bool isServerUnreachableError(int errnoValue);

} // namespace platform

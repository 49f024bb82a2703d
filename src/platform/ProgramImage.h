#pragma once

#include <QString>

namespace platform {

// Whether `path` holds a program or module this machine can load, judged without loading it: a
// regular file that reads, an ELF executable or shared object of the running program's class,
// byte order and machine, and long enough for the header and section tables its header names (a
// copy cut short on a stick fails). Nothing about its size beyond that: a Release module is a
// tenth of a Debug one.
bool isLoadableProgram(const QString& path);

} // namespace platform

#pragma once

#include <QStringList>

namespace platform {

// The command-line arguments of a tool, after the program's name, as the names it can open. Qt
// reads arguments as UTF-8, which would turn the bytes of a file name in another encoding into
// U+FFFD and name another file (or none). Such an argument that names an existing file or folder
// becomes "/proc/self/fd/N" of a handle opened on its exact bytes, so the tool reads the very file
// it was given; one naming nothing keeps its best reading (nothing could be opened by it anyway).
QStringList toolArguments(int argc, char** argv);

} // namespace platform

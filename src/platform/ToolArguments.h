#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

// The command-line arguments of a tool, after the program's name, as names it can open. Qt reads
// arguments as UTF-8, which would turn the bytes of a file name in another encoding into U+FFFD
// and name another file (or none). Such an argument is kept to its exact bytes through a handle
// held until the tool ends:
// - when its last part is UTF-8 and its folder exists, it becomes "/proc/self/fd/N/<last part>",
//   N a handle on the folder: read or written, it is the very file given;
// - otherwise, when it names an existing file or folder, it becomes "/proc/self/fd/N", N a handle
//   on it: it can be read (a save refuses such a name, which is a link);
// - any other is refused: nullopt, with the reason in *error.
std::optional<QStringList> toolArguments(int argc, char** argv, QString* error);

} // namespace platform

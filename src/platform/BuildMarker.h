#pragma once

#include <QString>

#include <optional>

namespace platform {

// The version of a program file, as the update checks compare it.
struct FileVersion {
    quint16 major = 0;
    quint16 minor = 0;
    quint16 release = 0;
    quint16 build = 0;
};

// Every executable of the project carries its version as a marker text in its read-only data:
// "VANTORIGO-FILEVERSION:" followed by major.minor.release.build and a NUL byte (the numbers
// come from the project version and the VT_BUILD_NUMBER setting of the build). This reads the
// marker back from a file without running it; an installer or a script carrying the same text
// is read the same way. Empty when the file cannot be read or carries no valid marker.
std::optional<FileVersion> readFileVersion(const QString& fileName);

} // namespace platform

#pragma once

#include <QIODevice>
#include <QString>

#include <optional>

namespace platform {

// The version of a program file, as the update checks compare it.
struct FileVersion {
    quint16 major = 0;
    quint16 minor = 0;
    quint16 release = 0;
    quint16 build = 0;

    bool operator==(const FileVersion&) const = default;
};

// Every executable and module of the project carries its version as a marker text in its read-only data:
// "VANTORIGO-FILEVERSION:" followed by major.minor.release.build and a NUL byte (the numbers
// come from the project version and the VT_BUILD_NUMBER setting of the build). This reads the
// marker back from a file without running it; an installer or a script carrying the same text
// is read the same way. Empty when the file cannot be read, is no regular file (a FIFO or a device
// in the program's place on the share never holds the search), or carries no valid marker.
std::optional<FileVersion> readFileVersion(const QString& fileName);

// A station's program folder tells the other stations which build runs there: an installed
// program is not in that folder, so the folder keeps this file, "Vantorigo.build", holding the
// running program's own marker.
QString stationBuildFileName();

// Writes the running program's marker into `folder` + stationBuildFileName() unless that file
// already holds it; false when it cannot be written (a folder the user may only read).
bool publishStationBuild(const QString& folder);

// The same search over what is left of `device`, read in pieces of `pieceSize` bytes: a marker cut
// by a piece border is found all the same.
std::optional<FileVersion> findFileVersion(QIODevice& device, qint64 pieceSize = 1 << 20);

// The version of the running program, from its own marker.
FileVersion ownFileVersion();

// The build as the update checks, the program's windows and its package name it: "1.00.016" for
// 1.0.0.16. Builds from 1000 on keep all their digits, so two builds never read alike.
QString buildText(const FileVersion& version);

} // namespace platform

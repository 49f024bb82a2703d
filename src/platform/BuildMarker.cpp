#include "platform/BuildMarker.h"

#include "platform/RegularFile.h"
#include "platform/SaveFile.h"

#include <QFile>

// The running program's own marker (BuildMarkerText.cpp).
extern "C" const char vt_build_marker[];

namespace platform {

namespace {

const QByteArray kPrefix = QByteArrayLiteral("VANTORIGO-") + QByteArrayLiteral("FILEVERSION:");
constexpr qsizetype kLongestVersion = 4 * 5 + 3; // four numbers up to 65535 and three points

// Four numbers up to 65535 joined by points and followed by anything but a digit or a point
// (the NUL of the marker, or a line end in a script). Anything else is not a marker, such as
// the prefix this reader searches with.
std::optional<FileVersion> parseVersion(const QByteArray& text) {
    quint32 numbers[4] = {};
    int index = 0;
    int digits = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (c >= '0' && c <= '9') {
            numbers[index] = numbers[index] * 10 + static_cast<quint32>(c - '0');
            if (++digits > 5 || numbers[index] > 0xFFFF)
                return std::nullopt;
        } else if (c == '.' && digits > 0 && index < 3) {
            ++index;
            digits = 0;
        } else if (c == '.') {
            return std::nullopt; // a fifth number, or an empty one
        } else {
            break;
        }
    }
    if (index != 3 || digits == 0)
        return std::nullopt;
    return FileVersion{static_cast<quint16>(numbers[0]), static_cast<quint16>(numbers[1]),
                       static_cast<quint16>(numbers[2]), static_cast<quint16>(numbers[3])};
}

} // namespace

QString stationBuildFileName() {
    return QStringLiteral("Vantorigo.build");
}

bool publishStationBuild(const QString& folder) {
    // With its NUL, as in the program's file.
    const QByteArray marker(vt_build_marker, qstrlen(vt_build_marker) + 1);
    const QString fileName = folder + stationBuildFileName();
    QFile file;
    if (openRegularFile(file, fileName) && file.read(marker.size() + 1) == marker)
        return true;
    file.close();
    return saveFile(fileName, marker);
}

std::optional<FileVersion> readFileVersion(const QString& fileName) {
    QFile file;
    if (!openRegularFile(file, fileName))
        return std::nullopt;
    return findFileVersion(file);
}

std::optional<FileVersion> findFileVersion(QIODevice& device, qint64 pieceSize) {
    // Pieces overlap by a whole marker, so a marker cut by a piece border is seen in the next.
    const qsizetype overlap = kPrefix.size() + kLongestVersion + 1;
    QByteArray window;
    while (!device.atEnd()) {
        const QByteArray piece = device.read(pieceSize);
        if (piece.isEmpty())
            break;
        window = window.right(overlap) + piece;
        for (qsizetype at = window.indexOf(kPrefix); at >= 0; at = window.indexOf(kPrefix, at + 1)) {
            const qsizetype start = at + kPrefix.size();
            if (window.size() - start <= kLongestVersion && !device.atEnd())
                break; // the rest comes with the next piece
            if (const auto version = parseVersion(window.mid(start, kLongestVersion + 1)))
                return version;
        }
    }
    return std::nullopt;
}

FileVersion ownFileVersion() {
    return parseVersion(QByteArray(vt_build_marker).mid(kPrefix.size())).value_or(FileVersion{});
}

QString buildText(const FileVersion& version) {
    return QStringLiteral("%1.%2%3.%4")
        .arg(version.major)
        .arg(version.minor)
        .arg(version.release)
        .arg(version.build, 3, 10, QLatin1Char('0'));
}

} // namespace platform

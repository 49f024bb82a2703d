// Any bytes as the server's program on the share (the first byte picks a piece size): its version
// marker is found or not, and the same whatever the size of the pieces the file is read in.
#include "platform/BuildMarker.h"

#include <QBuffer>

#include <cstdint>
#include <cstdlib>

namespace {

std::optional<platform::FileVersion> versionIn(const QByteArray& bytes, qint64 pieceSize) {
    QBuffer file;
    file.setData(bytes);
    file.open(QIODevice::ReadOnly);
    return platform::findFileVersion(file, pieceSize);
}

bool same(const platform::FileVersion& a, const platform::FileVersion& b) {
    return a.major == b.major && a.minor == b.minor && a.release == b.release && a.build == b.build;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const qint64 pieceSize = 1 + data[0] % 64;
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    const auto whole = versionIn(bytes, bytes.size() + 1);
    const auto pieces = versionIn(bytes, pieceSize);
    if (whole.has_value() != pieces.has_value() || (whole && !same(*whole, *pieces)))
        std::abort();
    return 0;
}

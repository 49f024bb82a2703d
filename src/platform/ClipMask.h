#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// The program's masked clips: a playable clip whose first bytes are replaced by fixed mask
// bytes and whose extension tells the kind.
//   stored ".RKV" <-> playable ".MPG"  4 bytes, the MPEG program-stream pack start code
//   stored ".RKA" <-> playable ".AVI"  4 bytes, "RIFF"
//   stored ".RKS" <-> playable ".MP4"  3 bytes, the zero high bytes of the first box size
// Extensions are compared exactly, in upper case.
struct ClipMask {
    QString storedExtension;   // ".RKV"
    QString playableExtension; // ".MPG"
    QByteArray mask;           // what a stored clip begins with
    QByteArray standard;       // what the playable clip begins with
};

// The kind of a file name by its extension, stored or playable; nullptr for any other name.
const ClipMask* clipMaskForStored(const QString& fileName);
const ClipMask* clipMaskForPlayable(const QString& fileName);

// The file name with its extension (the last 4 characters) replaced.
QString withExtension(const QString& fileName, const QString& extension);

} // namespace platform

#pragma once

#include <QString>

// Putting the standard first bytes of a masked clip back, or the mask over a playable clip, in
// place and under the other extension (see platform/ClipMask.h).
//
// The file is changed only when nothing can be lost: its first bytes must be what its extension
// promises (a clip masked by someone else, or a file that merely carries the name, is left as it
// is) and the new name must be free. The bytes are written first, then the file is renamed; when
// the rename fails the old bytes go back. The Italian reason of a refusal is left in `error`.
namespace clipmasking {

enum class Direction { Unmask, Mask };

enum class Outcome {
    Converted,
    Missing,     // no such file
    OtherKind,   // an extension this conversion does not handle
    Refused,     // unexpected first bytes, or the new name exists
    WriteFailed, // the file could not be changed
};

Outcome convert(const QString& localFile, Direction direction, const QStringList& extensions, QString& error);

} // namespace clipmasking

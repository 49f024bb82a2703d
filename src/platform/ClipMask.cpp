/*
 * Finds the kind of a masked clip in one fixed table, by stored or by playable extension, and
 * swaps extensions. The pointers handed out lead into that table, so callers do not own them.
 */
#include "platform/ClipMask.h"

#include <array>

namespace platform {

namespace {

// The mask bytes are written into every installed clip: they must never change.
const std::array<ClipMask, 3>& masks() {
    // The lengths are spelled out because some byte strings begin with zeros, where a QByteArray
    // made from the bare literal would end.
    static const std::array<ClipMask, 3> table = {{
        {QStringLiteral(".RKV"), QStringLiteral(".MPG"), QByteArray("\x56\x54\xA7\x4D", 4),
         QByteArray("\x00\x00\x01\xBA", 4)},
        {QStringLiteral(".RKA"), QStringLiteral(".AVI"), QByteArray("\x56\x54\xA7\x41", 4), QByteArray("RIFF", 4)},
        {QStringLiteral(".RKS"), QStringLiteral(".MP4"), QByteArray("\x56\x54\xA7", 3), QByteArray("\x00\x00\x00", 3)},
    }};
    return table;
}

} // namespace

const ClipMask* clipMaskForStored(const QString& fileName) {
    for (const ClipMask& m : masks())
        if (fileName.endsWith(m.storedExtension, Qt::CaseSensitive))
            return &m;
    return nullptr;
}

const ClipMask* clipMaskForPlayable(const QString& fileName) {
    for (const ClipMask& m : masks())
        if (fileName.endsWith(m.playableExtension, Qt::CaseSensitive))
            return &m;
    return nullptr;
}

QString withExtension(const QString& fileName, const QString& extension) {
    // Cuts as many characters as the new extension has, so both must be equally long.
    return fileName.left(fileName.size() - extension.size()) + extension;
}

} // namespace platform

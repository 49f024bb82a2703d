#pragma once

#include <QString>
#include <QtGlobal>

// One file of a backup container ".vtb". The container is a plain sequence of entries with no
// header, count or trailer; each entry is
//   path length (1 byte, 0: no path stored) | path | name length (1 byte) | name (Windows-1252)
//   | uncompressed size (4 bytes LE) | compressed size (4 bytes LE) | one zlib stream
// Files of length 0 get no entry.
struct VtbEntry {
    QString name;           // file name without folder, as stored
    quint32 size = 0;       // bytes of the file
    quint32 packedSize = 0; // bytes of its zlib stream
    qint64 dataOffset = 0;  // where the stream starts in the container
};

namespace vtb {

// No student file comes near this; a larger declared size is taken as damage, so a crafted
// container can never make a reader allocate or write more.
constexpr quint32 kMaxEntrySize = 256u * 1024u * 1024u;

} // namespace vtb

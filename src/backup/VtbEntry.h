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

// The sum of the declared sizes a container may have. A question archive of the full-size bank is
// 268 KB when new and grows by a few bytes per answered question; a history holds a line per sheet:
// 999 students, each with archive, history and stick files, stay far below it. A larger sum is a
// crafted container, refused before a byte is inflated or written.
constexpr quint64 kMaxTotalSize = 8ull * 1024u * 1024u * 1024u;

// A restore takes only the three list files and NQA/STS/VTK/STK + four digits, each once: no
// sound container holds more entries than that.
constexpr int kMaxEntries = 3 + 4 * 10000;

} // namespace vtb

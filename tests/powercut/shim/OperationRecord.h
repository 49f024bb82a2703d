#pragma once

#include <cstdint>

// One record of the log the recording library writes and the replayer reads, in the byte order
// of the machine (both run on it): the header, then `pathLength` bytes of the path, `otherLength`
// of the second path (a rename's or a link's target), `dataLength` of the bytes written or the
// mark's text. Paths are relative to the watched folder.
// A file's modification time goes with every change of it, since a restore's journal tells files
// apart by it.
namespace powercut {

enum class Operation : std::uint32_t {
    Open = 1,     // fd, path; flags: the open's flags
    Write,        // fd, offset, data
    Truncate,     // fd, offset: the new length
    Sync,         // fd: fsync or fdatasync of a file or a folder
    SyncAll,      // syncfs or sync: everything so far reaches the disk
    Rename,       // path -> other; flags: renameat2's
    Link,         // path -> other
    Unlink,       // path
    MakeFolder,   // path
    RemoveFolder, // path
    Close,        // fd
    Mark,         // data: what the writer reports done at this point
    Duplicate,    // fd: the new descriptor, offset: the one it copies
    Touch,        // fd: its times set (futimens)
    Unsupported,  // data: the name of a call the replayer cannot rebuild, on a watched file
};

struct RecordHeader {
    Operation operation;
    std::int32_t fd;
    std::int32_t flags;
    std::int32_t reserved;
    std::int64_t offset;
    std::int64_t time; // for a call on an open file: its modification time after it, in ns
    std::uint32_t pathLength;
    std::uint32_t otherLength;
    std::uint64_t dataLength;
};

} // namespace powercut

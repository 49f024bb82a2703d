#pragma once

#include <QtGlobal>

// While one lives, every readv of this thread brings at most `piece` bytes, as a network share may
// answer a read in parts long before a file's end; the next read goes on where the last stopped.
// The call itself is the system's: only the count asked for is cut.
class ShortReads {
public:
    explicit ShortReads(qint64 piece);
    ~ShortReads();
    ShortReads(const ShortReads&) = delete;
    ShortReads& operator=(const ShortReads&) = delete;
};

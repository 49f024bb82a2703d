#pragma once

#include "platform/PlayableClip.h"

#include <QString>

#include <cstdint>

#include <functional>

struct AVIOContext;

// The byte stream the decoder reads a stored clip through: the file's own bytes, read in the
// decoder's thread, with the clip's standard first bytes served in place of its mask.
class ClipInput final {
public:
    ClipInput() = default;
    ~ClipInput();
    ClipInput(const ClipInput&) = delete;
    ClipInput& operator=(const ClipInput&) = delete;

    // False with the reason when the file cannot be read as a clip. Not blocking on open: a
    // special file in a clip's place must not hold the decoder.
    bool open(const platform::PlayableClip& clip, QString& error);
    // The stream for the demuxer; owned here.
    AVIOContext* context() const { return m_context; }

private:
    static int read(void* opaque, unsigned char* data, int size);
    static int64_t seek(void* opaque, int64_t offset, int whence);

    int m_fd = -1;
    long long m_size = 0;
    long long m_position = 0;
    QByteArray m_head;
    AVIOContext* m_context = nullptr;
};

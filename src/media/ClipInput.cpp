/*
 * Feeds a clip's bytes to libavformat through an AVIOContext whose callbacks are the static read
 * and seek, with this object as their opaque pointer. open() must succeed before context() is
 * used, and the object must outlive the demuxer's use of the context. Both callbacks share
 * m_position, the single record of where the stream stands.
 */
#include "ClipInput.h"

#include <QFile>

extern "C" {
#include <libavformat/avio.h>
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kBufferBytes = 64 * 1024;
// Longer than any mask; a longer head is refused.
constexpr int kMaxHead = 16;

} // namespace

ClipInput::~ClipInput() {
    // libavformat may have replaced the buffer since it was allocated, and avio_context_free()
    // does not free it, so the context's own pointer is freed first.
    if (m_context) {
        av_freep(&m_context->buffer);
        avio_context_free(&m_context);
    }
    if (m_fd >= 0)
        ::close(m_fd);
}

bool ClipInput::open(const platform::PlayableClip& clip, QString& error) {
    if (clip.head.size() > kMaxHead) {
        error = QStringLiteral("intestazione del filmato non valida");
        return false;
    }
    m_head = clip.head;
    m_fd = ::open(QFile::encodeName(clip.file).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (m_fd < 0) {
        error = QStringLiteral("il filmato non si apre: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    struct stat status {};
    if (fstat(m_fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        error = QStringLiteral("il filmato non è un file");
        return false;
    }
    m_size = status.st_size;
    auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferBytes));
    m_context = buffer ? avio_alloc_context(buffer, kBufferBytes, 0, this, &ClipInput::read, nullptr, &ClipInput::seek)
                       : nullptr;
    if (!m_context) {
        // Without a context the buffer still belongs to this function; av_free() accepts null.
        av_free(buffer);
        error = QStringLiteral("memoria insufficiente per il filmato");
        return false;
    }
    return true;
}

int ClipInput::read(void* opaque, unsigned char* data, int size) {
    auto* self = static_cast<ClipInput*>(opaque);
    if (self->m_position >= self->m_size)
        return AVERROR_EOF;
    // Near the end the request is cut: 65536 bytes asked at 100000 of 120000 become 20000.
    const long long wanted = std::min<long long>(size, self->m_size - self->m_position);
    ssize_t count = 0;
    do
        count = pread(self->m_fd, data, size_t(wanted), off_t(self->m_position));
    while (count < 0 && errno == EINTR);
    if (count < 0)
        return AVERROR(errno);
    if (count == 0)
        return AVERROR_EOF;
    platform::putHead(self->m_head, self->m_position, reinterpret_cast<char*>(data), count);
    self->m_position += count;
    return int(count);
}

int64_t ClipInput::seek(void* opaque, int64_t offset, int whence) {
    auto* self = static_cast<ClipInput*>(opaque);
    switch (whence & ~AVSEEK_FORCE) {
    // A size query answers without moving the stream.
    case AVSEEK_SIZE:
        return self->m_size;
    case SEEK_SET:
        break;
    case SEEK_CUR:
        offset += self->m_position;
        break;
    case SEEK_END:
        offset += self->m_size;
        break;
    default:
        return AVERROR(EINVAL);
    }
    if (offset < 0)
        return AVERROR(EINVAL);
    // A place past the end is accepted; the next read there answers end of file.
    self->m_position = offset;
    return offset;
}

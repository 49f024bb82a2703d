#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace platform {

// A stored clip as a player reads it straight from its file, from any thread: the file's bytes
// with `head` served in place of its first ones (the standard bytes of a masked clip; empty for a
// clip stored as it plays).
struct PlayableClip {
    QString file;
    QByteArray head;
};

// Puts `head` in place of the file's first bytes where they fall in `data`, the `count` bytes read
// from `position` on.
inline void putHead(QByteArrayView head, qint64 position, char* data, qint64 count) {
    for (qint64 at = position; at < head.size() && at < position + count; ++at)
        data[at - position] = head[at];
}

} // namespace platform

#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// A stored clip as a player reads it straight from its file, from any thread: the file's bytes
// with `head` served in place of its first ones (the standard bytes of a masked clip; empty for a
// clip stored as it plays).
struct PlayableClip {
    QString file;
    QByteArray head;
};

} // namespace platform

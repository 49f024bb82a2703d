#pragma once

#include <QByteArray>

namespace platform {

// The stored form of the program's photos (".RKP"): every byte of the JPEG XOR the next byte of a
// fixed key stream that restarts for each file, so a photo is never a plain picture on disk.
// Masking twice gives the input back.
QByteArray maskPhoto(const QByteArray& jpeg);
QByteArray unmaskPhoto(const QByteArray& stored);

} // namespace platform

#pragma once

#include <QString>

namespace platform {

// Mounted file systems: whether a folder can still be reached, free space, and ejecting a
// removable drive (a USB stick).
// On Linux a drive is the folder it is mounted on; ejecting unmounts it and powers the device
// off through udisks ("udisksctl"). Ejecting acts only in real mode; recorded in safe mode.
class Drives {
public:
    virtual ~Drives() = default;
    // The folder exists and can be listed (false once its stick was pulled out).
    virtual bool isReachable(const QString& folder) = 0;
    // Bytes available to this user on the file system holding the folder; -1 when unknown.
    virtual qint64 freeBytes(const QString& folder) = 0;
    virtual bool eject(const QString& mountFolder) = 0;
};

Drives& drives();
void setDrives(Drives* drives); // nullptr: the real ones again

} // namespace platform

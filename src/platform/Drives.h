#pragma once

#include <QString>

namespace platform {

// Mounted file systems: free space, and ejecting a removable drive (a USB stick).
// On Linux a drive is the folder it is mounted on; ejecting unmounts it and powers the device
// off through udisks ("udisksctl"). Ejecting acts only in real mode; recorded in safe mode.
class Drives {
public:
    virtual ~Drives() = default;
    // Bytes available to this user on the file system holding the folder; -1 when unknown.
    virtual qint64 freeBytes(const QString& folder) = 0;
    virtual bool eject(const QString& mountFolder) = 0;
};

Drives& drives();
void setDrives(Drives* drives); // nullptr: the real ones again

} // namespace platform

#pragma once

#include <QList>
#include <QString>

namespace platform {

// One mounted removable volume (a USB stick) as the drive list shows it.
struct RemovableVolume {
    QString mountFolder; // absolute, without a trailing "/"
    QString label;       // may be empty or hold any text
    QString fileSystem;
    qint64 totalBytes = -1; // -1 when unknown
    qint64 freeBytes = -1;  // bytes available to this user; -1 when unknown
    bool removableUsb = false;
    // Readable, with both sizes known.
    bool ready() const { return removableUsb && totalBytes > 0 && freeBytes >= 0; }
    bool operator==(const RemovableVolume&) const = default;
};

// Mounted file systems: whether a folder can still be reached, free space, the removable USB
// volumes, and ejecting, formatting or opening one of them.
// On Linux a drive is the folder it is mounted on; ejecting unmounts it and powers the device
// off through udisks ("udisksctl"). Ejecting and formatting act only in real mode; recorded in
// safe mode.
class Drives {
public:
    virtual ~Drives() = default;
    // The folder exists and can be listed (false once its stick was pulled out).
    virtual bool isReachable(const QString& folder) = 0;
    // Bytes available to this user on the file system holding the folder; -1 when unknown.
    virtual qint64 freeBytes(const QString& folder) = 0;
    virtual bool eject(const QString& mountFolder) = 0;
    // The mounted volumes of removable USB devices, in mount-table order.
    virtual QList<RemovableVolume> removableVolumes() = 0;
    // Erases the volume and writes an empty FAT file system with the label.
    virtual bool format(const QString& mountFolder, const QString& label) = 0;
    // Shows the folder in the desktop's file manager.
    virtual bool openFolder(const QString& folder) = 0;
    // False when eject and format only record the request (safe mode): their success then means
    // nothing was done to the device.
    virtual bool actsOnDevices() = 0;
};

// The installed facility; else, in safe mode with VANTORIGO_STICKS set, the stick folders it
// names (platform/StickFolders.h); else the machine's own drives.
Drives& drives();
void setDrives(Drives* drives); // nullptr: the default again

// Whether the machine's own drives were ever used by this process (tests must never reach them).
bool machineDrivesBuilt();

} // namespace platform

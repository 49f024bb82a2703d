#pragma once

#include "platform/Drives.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace platform {

// One line of the kernel's mount table.
struct MountEntry {
    QString device;
    QString mountFolder;
    QString fileSystem;
};

// The lines of a mount table ("/proc/self/mounts" format); the octal escapes of blanks, tabs,
// new lines and back-slashes ("\040" ...) are decoded. Short or garbled lines are skipped.
QList<MountEntry> parseMountTable(const QByteArray& text);

// A block device ("/dev/sdb1") on a USB bus whose disk reports removable media, as sysfs below
// `sysRoot` describes it.
bool isRemovableUsbDevice(const QString& device, const QString& sysRoot);

// The removable USB volumes of a mount table, with label and sizes; only their mount folders are
// asked for sizes, so a table of many file systems is read quickly.
QList<RemovableVolume> removableUsbVolumes(const QByteArray& mountTable, const QString& sysRoot);

} // namespace platform

namespace platform {

// The folder exists and can be listed.
bool folderReachable(const QString& folder);
// Bytes available on the file system holding the folder (or its nearest existing parent); -1
// when unknown.
qint64 folderFreeBytes(const QString& folder);

} // namespace platform

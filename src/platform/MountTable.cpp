/*
 * Reads mount table text into entries and picks out the volumes on removable USB disks, using the
 * links and flags of sysfs, then adds label and sizes. The two folder functions at the end work
 * without the table and ask the file system directly.
 */
#include "platform/MountTable.h"

#include "platform/KernelFile.h"

#include "platform/NativeName.h"
#include "platform/PathMap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <cerrno>
#include <sys/statvfs.h>

namespace platform {

namespace {

QString unescapeField(const QByteArray& field) {
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char c = field.at(i);
        // Three characters must follow the back-slash. "\040" gives octal 040, that is 32, a
        // blank, and i skips the digits. "\777" would be 511, more than a byte, so it stays as
        // written.
        if (c == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int value = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok && value >= 0 && value < 256) {
                out.append(static_cast<char>(value));
                i += 3;
                continue;
            }
        }
        out.append(c);
    }
    // Converted only once all bytes are together, since a UTF-8 character may be spread over
    // several escapes.
    return QString::fromUtf8(out);
}

} // namespace

QList<MountEntry> parseMountTable(const QByteArray& text) {
    QList<MountEntry> entries;
    for (const QByteArray& line : text.split('\n')) {
        // Split before decoding: a blank inside a name is still "\040" here and cannot be taken
        // for a separator.
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 3 || fields.at(0).isEmpty())
            continue;
        const MountEntry entry{unescapeField(fields.at(0)), unescapeField(fields.at(1)), unescapeField(fields.at(2))};
        if (!entry.mountFolder.startsWith(QLatin1Char('/')))
            continue;
        entries.append(entry);
    }
    return entries;
}

bool isRemovableUsbDevice(const QString& device, const QString& sysRoot) {
    if (!device.startsWith(QLatin1String("/dev/")))
        return false;
    // A device named through a link (/dev/disk/by-uuid/...) is the kernel's name it points at.
    const QString resolved = QFileInfo(device).canonicalFilePath();
    // canonicalFilePath() is empty for a device that does not exist; its name is then taken from
    // the text as given.
    const QString name = QFileInfo(resolved.isEmpty() ? device : resolved).fileName();
    if (name.isEmpty() || name.contains(QLatin1String("..")))
        return false;
    // The class entry is a link into the device tree, so its resolved path names the buses the
    // disk hangs on.
    const QString node = QFileInfo(sysRoot + QStringLiteral("/class/block/") + name).canonicalFilePath();
    if (node.isEmpty() || !node.contains(QLatin1String("/usb")))
        return false;
    // A partition carries no flag of its own: the disk above it says whether the media is removable.
    const QString disk = QFileInfo::exists(node + QStringLiteral("/partition")) ? QFileInfo(node).path() : node;
    return readKernelFile(disk + QStringLiteral("/removable"), 64).trimmed() == "1";
}

QList<RemovableVolume> removableUsbVolumes(const QByteArray& mountTable, const QString& sysRoot) {
    QList<RemovableVolume> volumes;
    for (const MountEntry& entry : parseMountTable(mountTable)) {
        if (!isRemovableUsbDevice(entry.device, sysRoot))
            continue;
        RemovableVolume volume;
        volume.mountFolder = QDir::cleanPath(entry.mountFolder);
        volume.fileSystem = entry.fileSystem;
        volume.removableUsb = true;
        const QStorageInfo storage(volume.mountFolder);
        // When nothing is mounted on the folder any more, the storage lookup answers for the file
        // system around it. The root comparison keeps that one's label and sizes out; the volume
        // is still listed, without them.
        if (storage.isValid() && storage.isReady() && storage.rootPath() == volume.mountFolder) {
            volume.label = storage.name();
            volume.totalBytes = storage.bytesTotal();
            volume.freeBytes = storage.bytesAvailable();
        }
        volumes.append(volume);
    }
    return volumes;
}

} // namespace platform

namespace platform {

bool folderReachable(const QString& folder) {
    const QFileInfo info(folder);
    return info.isDir() && info.isReadable();
}

qint64 folderFreeBytes(const QString& folder) {
    // A folder not made yet lives on the disk of its nearest existing parent.
    // The file system's own figure: a storage lookup would read the whole mount table first.
    QString existing = PathMap::isCleanAbsolute(folder) ? folder : QDir::cleanPath(folder);
    struct statvfs fs {};
    while (!existing.isEmpty() && ::statvfs(NativeName(existing).data(), &fs) != 0) {
        // Only a missing name moves on to the parent; another error, such as denied access, gives
        // -1 at once. "/" must stop here because it is its own parent and the loop would not end.
        if ((errno != ENOENT && errno != ENOTDIR) || existing == QLatin1String("/"))
            return -1;
        existing = QFileInfo(existing).absolutePath();
    }
    // f_bavail counts blocks of f_frsize bytes open to ordinary users: 1000 blocks of 4096 give
    // 4096000. Both are widened first so the product is computed in 64 bits.
    return existing.isEmpty() ? -1 : qint64(fs.f_bavail) * qint64(fs.f_frsize);
}

} // namespace platform

/*
 * Plays the part of the USB drives with plain folders named in an environment variable. Each query
 * reads the variable and looks at the folders anew, so a change shows at the next call. Requests
 * that would act on a device go to the safe mode journal and report success.
 */
#include "platform/StickFolders.h"

#include "platform/MountTable.h"
#include "platform/SafeModeJournal.h"

#include <QDir>
#include <QStorageInfo>

namespace platform {

namespace {
const QString kFacility = QStringLiteral("Drives");
}

QStringList StickFolders::configuredFolders() {
    QStringList folders;
    // With "/a: b:/c/" the parts are "/a", " b" and "/c/"; the relative "b" is dropped and the
    // result is "/a", "/c".
    for (const QString& part : qEnvironmentVariable("VANTORIGO_STICKS").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(part.trimmed()))
            folders << QDir::cleanPath(part.trimmed());
    return folders;
}

bool StickFolders::isReachable(const QString& folder) {
    return folderReachable(folder);
}

qint64 StickFolders::freeBytes(const QString& folder) {
    return folderFreeBytes(folder);
}

// The folder stays, so removableVolumes() still lists the stick after a successful eject.
bool StickFolders::eject(const QString& mountFolder) {
    recordSafeModeRequest(kFacility, QStringLiteral("espulsione %1").arg(mountFolder));
    return true;
}

QList<RemovableVolume> StickFolders::removableVolumes() {
    QList<RemovableVolume> volumes;
    for (const QString& folder : configuredFolders()) {
        if (!folderReachable(folder))
            continue;
        RemovableVolume volume;
        volume.mountFolder = folder;
        // A fixed answer, whatever file system really holds the folder.
        volume.fileSystem = QStringLiteral("vfat");
        volume.removableUsb = true;
        // The sizes are those of the file system holding the folder, so two folders on one disk
        // show the same figures.
        const QStorageInfo storage(folder);
        if (storage.isValid() && storage.isReady()) {
            volume.totalBytes = storage.bytesTotal();
            volume.freeBytes = storage.bytesAvailable();
        }
        volumes.append(volume);
    }
    return volumes;
}

bool StickFolders::format(const QString& mountFolder, const QString& label) {
    recordSafeModeRequest(kFacility, QStringLiteral("formattazione %1 (%2)").arg(mountFolder, label));
    return true;
}

bool StickFolders::openFolder(const QString& folder) {
    recordSafeModeRequest(kFacility, QStringLiteral("apertura %1").arg(folder));
    return true;
}

} // namespace platform

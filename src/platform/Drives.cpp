/*
 * Lists, ejects, formats and opens removable volumes with the help of the kernel's tables and the
 * desktop's command-line tools. Ejecting and formatting first turn the mount folder into its block
 * device and stop when there is none. In safe mode the acting methods only record the request and
 * report success, while the queries still look at the machine. drives() chooses the implementation
 * anew on each call.
 */
#include "platform/Drives.h"

#include "platform/MountTable.h"
#include "platform/SafeMode.h"
#include "platform/SafeModeJournal.h"
#include "platform/StickFolders.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStorageInfo>

namespace platform {

namespace {

// udisks may ask for authorisation; a stick that does not answer must not hang the program.
constexpr int kUdisksTimeoutMs = 20000;

bool runTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // Blocks the calling thread until the tool ends or the time is up; a tool that could not be
    // started also ends here, with false.
    if (!process.waitForFinished(kUdisksTimeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool runUdisks(const QStringList& arguments) {
    return runTool(QStringLiteral("udisksctl"), arguments);
}

// The block device mounted exactly on the folder, never the root file system.
QString deviceMountedOn(const QString& mountFolder) {
    const QStorageInfo storage(mountFolder);
    // QStorageInfo describes the volume that contains the path, so a plain folder must be told
    // from a mount point: for /media/x/photos on a stick the root is /media/x, and the folder is
    // refused.
    if (!storage.isValid() || storage.isRoot() || storage.rootPath() != QFileInfo(mountFolder).absoluteFilePath())
        return {};
    const QString device = QString::fromLocal8Bit(storage.device());
    return device.startsWith(QLatin1String("/dev/")) ? device : QString();
}

// Set by the constructor below, which runs only when drives() first falls through to the machine's
// own drives.
bool g_machineDrivesBuilt = false;

class UdisksDrives final : public Drives {
public:
    UdisksDrives() { g_machineDrivesBuilt = true; }

    bool isReachable(const QString& folder) override { return folderReachable(folder); }
    qint64 freeBytes(const QString& folder) override { return folderFreeBytes(folder); }

    bool eject(const QString& mountFolder) override {
        if (!isRealMode()) {
            recordSafeModeRequest(QStringLiteral("Drives"), QStringLiteral("espulsione %1").arg(mountFolder));
            return true;
        }
        const QString device = deviceMountedOn(mountFolder);
        // The order matters: the power goes off only after a successful unmount, so a stick still
        // in use stays on.
        return !device.isEmpty() && runUdisks({QStringLiteral("unmount"), QStringLiteral("-b"), device}) &&
               runUdisks({QStringLiteral("power-off"), QStringLiteral("-b"), device});
    }

    QList<RemovableVolume> removableVolumes() override {
        QFile table(QStringLiteral("/proc/self/mounts"));
        if (!table.open(QIODevice::ReadOnly))
            return {};
        // The kernel's table is a few kilobytes; a bound keeps a strange one from growing memory.
        return removableUsbVolumes(table.read(4 * 1024 * 1024), QStringLiteral("/sys"));
    }

    bool format(const QString& mountFolder, const QString& label) override {
        if (!isRealMode()) {
            recordSafeModeRequest(QStringLiteral("Drives"),
                                  QStringLiteral("formattazione %1 (%2)").arg(mountFolder, label));
            return true;
        }
        const QString device = deviceMountedOn(mountFolder);
        // Formatting erases the device, so it is checked here again, whatever list the caller took
        // the folder from.
        if (device.isEmpty() || !isRemovableUsbDevice(device, QStringLiteral("/sys")))
            return false;
        // Links are followed first, because the object path below needs the kernel's own name:
        // /dev/sdb1 gives "sdb1".
        const QString block = QFileInfo(QFileInfo(device).canonicalFilePath()).fileName();
        // FAT labels are at most 11 characters of a plain set.
        QString fatLabel;
        // "Foto 2024-è" becomes "FOTO2024". Only ASCII letters and digits remain, so the label
        // cannot break the quoted text it is placed in below.
        for (const QChar c : label.toUpper())
            if (c.isLetterOrNumber() && c.unicode() < 128 && fatLabel.size() < 11)
                fatLabel += c;
        // A failed unmount ends the call before anything is erased.
        if (!runUdisks({QStringLiteral("unmount"), QStringLiteral("-b"), device}))
            return false;
        const bool formatted =
            runTool(QStringLiteral("gdbus"),
                    {QStringLiteral("call"), QStringLiteral("--system"), QStringLiteral("--dest"),
                     QStringLiteral("org.freedesktop.UDisks2"), QStringLiteral("--object-path"),
                     QStringLiteral("/org/freedesktop/UDisks2/block_devices/") + block, QStringLiteral("--method"),
                     QStringLiteral("org.freedesktop.UDisks2.Block.Format"), QStringLiteral("vfat"),
                     QStringLiteral("{'label': <'%1'>}").arg(fatLabel)});
        // Mounted again even when formatting failed, so the stick does not stay unmounted; the
        // result of this step does not change the answer.
        runUdisks({QStringLiteral("mount"), QStringLiteral("-b"), device});
        return formatted;
    }

    bool openFolder(const QString& folder) override {
        if (!isRealMode()) {
            recordSafeModeRequest(QStringLiteral("Drives"), QStringLiteral("apertura %1").arg(folder));
            return true;
        }
        // True means that xdg-open was started, not that a window has opened.
        return folderReachable(folder) && QProcess::startDetached(QStringLiteral("xdg-open"), {folder});
    }

    bool actsOnDevices() override { return isRealMode(); }
};

Drives* g_installed = nullptr;

} // namespace

Drives& drives() {
    if (g_installed)
        return *g_installed;
    // Checked on each call, so a reference kept from an earlier call may belong to another
    // implementation after the mode changes.
    if (!isRealMode() && !qEnvironmentVariableIsEmpty("VANTORIGO_STICKS")) {
        static StickFolders sticks;
        return sticks;
    }
    static UdisksDrives machine;
    return machine;
}

// The pointer is not owned; nullptr brings back the choice made in drives().
void setDrives(Drives* d) {
    g_installed = d;
}

bool machineDrivesBuilt() {
    return g_machineDrivesBuilt;
}

} // namespace platform

#include "platform/Drives.h"

#include "platform/FacilitySlot.h"
#include "platform/SafeMode.h"
#include "platform/SafeModeJournal.h"

#include <QFileInfo>
#include <QProcess>
#include <QDir>
#include <QStorageInfo>

namespace platform {

namespace {

// udisks may ask for authorisation; a stick that does not answer must not hang the program.
constexpr int kUdisksTimeoutMs = 20000;

bool runUdisks(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral("udisksctl"), arguments);
    if (!process.waitForFinished(kUdisksTimeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

class UdisksDrives final : public Drives {
public:
    bool isReachable(const QString& folder) override {
        const QFileInfo info(folder);
        return info.isDir() && info.isReadable();
    }

    qint64 freeBytes(const QString& folder) override {
        // A folder not made yet lives on the disk of its nearest existing parent.
        QString existing = QDir::cleanPath(folder);
        while (!existing.isEmpty() && !QFileInfo::exists(existing) && existing != QLatin1String("/"))
            existing = QFileInfo(existing).absolutePath();
        const QStorageInfo storage(existing);
        if (!storage.isValid() || !storage.isReady())
            return -1;
        return storage.bytesAvailable();
    }

    bool eject(const QString& mountFolder) override {
        if (!isRealMode()) {
            recordSafeModeRequest(QStringLiteral("Drives"), QStringLiteral("espulsione %1").arg(mountFolder));
            return true;
        }
        const QStorageInfo storage(mountFolder);
        if (!storage.isValid() || storage.isRoot())
            return false;
        const QString device = QString::fromLocal8Bit(storage.device());
        return runUdisks({QStringLiteral("unmount"), QStringLiteral("-b"), device}) &&
               runUdisks({QStringLiteral("power-off"), QStringLiteral("-b"), device});
    }
};

FacilitySlot<Drives, UdisksDrives> g_slot;

} // namespace

Drives& drives() {
    return g_slot.get();
}

void setDrives(Drives* d) {
    g_slot.install(d);
}

} // namespace platform

#pragma once

#include "platform/Drives.h"

#include <QDir>
#include <QHash>
#include <QStringList>

#include <functional>

// Reachability by `reachable` (every folder when empty), free space by folder (`free`, -1 for
// others) and recorded "eject <folder>", "format <folder> <label>", "open <folder>".
// Removable volumes are `volumes`: plug() makes a stick folder and lists it, unplug() drops it.
// `ejectFailures` makes that many ejects fail before one succeeds; `formatSucceeds` answers formats;
// `acts` false stands for the safe mode's facilities, which only record those requests.
class FakeDrives final : public platform::Drives {
public:
    bool isReachable(const QString& folder) override { return !reachable || reachable(folder); }
    qint64 freeBytes(const QString& folder) override {
        requests << QStringLiteral("free ") + folder;
        return free.value(folder, -1);
    }
    bool eject(const QString& mountFolder) override {
        requests << QStringLiteral("eject ") + mountFolder;
        if (ejectFailures > 0) {
            --ejectFailures;
            return false;
        }
        return true;
    }
    QList<platform::RemovableVolume> removableVolumes() override {
        ++listings;
        return volumes;
    }
    bool format(const QString& mountFolder, const QString& label) override {
        requests << QStringLiteral("format ") + mountFolder + QLatin1Char(' ') + label;
        return formatSucceeds;
    }
    bool openFolder(const QString& folder) override {
        requests << QStringLiteral("open ") + folder;
        return true;
    }
    bool actsOnDevices() override { return acts; }

    // A ready stick mounted on the folder (made when missing).
    platform::RemovableVolume& plug(const QString& folder, const QString& label = {}, qint64 freeBytes = 1 << 30) {
        QDir().mkpath(folder);
        platform::RemovableVolume v;
        v.mountFolder = QDir::cleanPath(folder);
        v.label = label;
        v.fileSystem = QStringLiteral("vfat");
        v.totalBytes = 2LL << 30;
        v.freeBytes = freeBytes;
        v.removableUsb = true;
        volumes.append(v);
        return volumes.last();
    }
    void unplug(const QString& folder) {
        volumes.removeIf([&](const platform::RemovableVolume& v) { return v.mountFolder == QDir::cleanPath(folder); });
    }

    std::function<bool(const QString& folder)> reachable;
    QHash<QString, qint64> free;
    QList<platform::RemovableVolume> volumes;
    int ejectFailures = 0;
    bool formatSucceeds = true;
    bool acts = true; // false: ejects and formats are only recorded, as in safe mode
    int listings = 0;
    QStringList requests;
};

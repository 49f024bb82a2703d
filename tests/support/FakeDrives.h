#pragma once

#include "platform/Drives.h"

#include <QHash>
#include <QStringList>

#include <functional>

// Reachability by `reachable` (every folder when empty), free space by folder (`free`, -1 for
// others) and recorded "eject <folder>".
class FakeDrives final : public platform::Drives {
public:
    bool isReachable(const QString& folder) override { return !reachable || reachable(folder); }
    qint64 freeBytes(const QString& folder) override {
        requests << QStringLiteral("free ") + folder;
        return free.value(folder, -1);
    }
    bool eject(const QString& mountFolder) override {
        requests << QStringLiteral("eject ") + mountFolder;
        return true;
    }

    std::function<bool(const QString& folder)> reachable;
    QHash<QString, qint64> free;
    QStringList requests;
};

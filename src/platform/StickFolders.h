#pragma once

#include "platform/Drives.h"

namespace platform {

// The demo's USB sticks in safe mode: every folder named in VANTORIGO_STICKS (separated by ":")
// that exists is a ready stick without a label; creating or deleting the folder plugs or pulls it.
// Ejecting, formatting and opening are only recorded, and the folders are never touched.
class StickFolders final : public Drives {
public:
    bool isReachable(const QString& folder) override;
    qint64 freeBytes(const QString& folder) override;
    bool eject(const QString& mountFolder) override;
    QList<RemovableVolume> removableVolumes() override;
    bool format(const QString& mountFolder, const QString& label) override;
    bool openFolder(const QString& folder) override;
    bool actsOnDevices() override { return false; }

    static QStringList configuredFolders(); // the variable's folders, cleaned
};

} // namespace platform

#pragma once

#include "platform/Drives.h"

#include <QObject>
#include <QTimer>

namespace platform {

// Tells when a removable volume was plugged in, pulled out or changed (label, readiness): it asks
// the drive facility every interval and compares the lists.
class DriveWatcher : public QObject {
    Q_OBJECT
public:
    static constexpr int kIntervalMs = 1500;

    explicit DriveWatcher(QObject* parent = nullptr);
    void start(int intervalMs = kIntervalMs);
    void stop();
    // One look now; emits volumesChanged when the list differs from the last one seen.
    void poll();
    const QList<RemovableVolume>& volumes() const { return m_volumes; }

signals:
    void volumesChanged();

private:
    QTimer m_timer;
    QList<RemovableVolume> m_volumes;
};

} // namespace platform

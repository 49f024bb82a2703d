/*
 * Polls the drive list and signals when it differs visibly from the one kept before. start() takes
 * the first list silently, so volumes already plugged in raise no signal.
 */
#include "platform/DriveWatcher.h"

namespace platform {

namespace {
// Free space changes while a stick is written: only what the drive list shows counts.
bool sameListing(const QList<RemovableVolume>& a, const QList<RemovableVolume>& b) {
    if (a.size() != b.size())
        return false;
    // Compared place by place: the same volumes in another order count as a change.
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].mountFolder != b[i].mountFolder || a[i].label != b[i].label || a[i].ready() != b[i].ready())
            return false;
    return true;
}
} // namespace

DriveWatcher::DriveWatcher(QObject* parent) : QObject(parent) {
    connect(&m_timer, &QTimer::timeout, this, &DriveWatcher::poll);
}

void DriveWatcher::start(int intervalMs) {
    m_volumes = drives().removableVolumes();
    m_timer.start(intervalMs);
}

void DriveWatcher::stop() {
    m_timer.stop();
}

void DriveWatcher::poll() {
    QList<RemovableVolume> now = drives().removableVolumes();
    if (sameListing(now, m_volumes)) {
        // Kept even without a signal, so volumes() also follows the details the comparison leaves
        // out.
        m_volumes = std::move(now);
        return;
    }
    // Stored before the signal, so a slot that calls volumes() sees the new list.
    m_volumes = std::move(now);
    emit volumesChanged();
}

} // namespace platform

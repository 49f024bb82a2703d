#include "shell/InstanceLock.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

InstanceLock::InstanceLock(QString fileName) : m_fileName(std::move(fileName)) {}

InstanceLock::~InstanceLock() {
    unlock();
}

bool InstanceLock::tryLock() {
    if (m_lock && m_lock->isLocked())
        return true;
    QDir().mkpath(QFileInfo(m_fileName).absolutePath());
    m_lock = std::make_unique<QLockFile>(m_fileName);
    // A live first copy may run for days: only a lock whose process is gone counts as stale.
    m_lock->setStaleLockTime(0);
    return m_lock->tryLock(0);
}

void InstanceLock::unlock() {
    if (m_lock)
        m_lock->unlock();
    m_lock.reset();
}

QString InstanceLock::defaultFileName() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder + QStringLiteral("/R.K.-VudedezaUlmo-Vantorigo.lock");
}

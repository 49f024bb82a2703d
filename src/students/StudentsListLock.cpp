#include "students/StudentsListLock.h"

#include <QDir>

StudentsListLock::StudentsListLock(const QString& studentsFolder, int waitMs)
    : m_folder(studentsFolder), m_lock(fileName(studentsFolder)), m_waitMs(waitMs) {
    m_lock.setStaleLockTime(StaleMs);
}

QString StudentsListLock::fileName(const QString& studentsFolder) {
    return QDir(studentsFolder).filePath(QStringLiteral("Allievi.lck"));
}

bool StudentsListLock::acquire() {
    if (m_lock.isLocked())
        return true;
    // A restore may fill a students folder that does not exist yet.
    QDir().mkpath(m_folder);
    if (m_lock.tryLock(m_waitMs)) {
        m_error.clear();
        return true;
    }
    switch (m_lock.error()) {
    case QLockFile::LockFailedError: {
        qint64 pid = 0;
        QString host;
        QString program;
        m_lock.getLockInfo(&pid, &host, &program);
        m_error = QStringLiteral("elenco allievi in uso da un'altra postazione (%1, processo %2)")
                      .arg(host.isEmpty() ? QStringLiteral("?") : host)
                      .arg(pid);
        break;
    }
    case QLockFile::PermissionError:
        m_error = QStringLiteral("impossibile creare il blocco dell'elenco allievi: permesso negato");
        break;
    default:
        m_error = QStringLiteral("impossibile creare il blocco dell'elenco allievi");
        break;
    }
    return false;
}

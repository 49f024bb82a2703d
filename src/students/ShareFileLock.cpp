#include "students/ShareFileLock.h"

#include "platform/SaveFile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSysInfo>
#include <QThread>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

constexpr int PollMs = 50;
constexpr int RemoveRetryMs = 2000;

// The locks this process holds, by file, with how many holders share each: a writer holding a
// student's lock may call another that takes it too (the register's edit builds his archives).
QMutex heldLock;
QHash<QString, int> heldHere;

} // namespace

ShareFileLock::ShareFileLock(const QString& lockFile, const QString& subject, int waitMs, Folder folder)
    : m_file(lockFile), m_subject(subject), m_lock(lockFile), m_waitMs(waitMs), m_folder(folder) {
    m_lock.setStaleLockTime(StaleMs);
}

ShareFileLock::~ShareFileLock() {
    if (m_nested) {
        const QMutexLocker locker(&heldLock);
        --heldHere[m_file];
        return;
    }
    if (!m_lock.isLocked())
        return;
    {
        const QMutexLocker locker(&heldLock);
        heldHere.remove(m_file);
    }
    m_lock.unlock();
    removeOwnLeftover();
}

void ShareFileLock::removeOwnLeftover() {
    // On an SMB share the deletion fails while another station has the file open to read its
    // holder; left there, it would keep every writer out until it went stale. As long as it still
    // names this process nobody else can have taken the lock, so it is deleted again.
    const QByteArray name = QFile::encodeName(m_file);
    const QDeadlineTimer deadline(RemoveRetryMs);
    qint64 pid = 0;
    QString host;
    QString program;
    while (m_lock.getLockInfo(&pid, &host, &program) && pid == QCoreApplication::applicationPid() &&
           host == QSysInfo::machineHostName()) {
        if (::unlink(name.constData()) == 0 || errno == ENOENT || deadline.hasExpired())
            return;
        QThread::msleep(PollMs / 5);
    }
}

bool ShareFileLock::takeOverAbandoned() {
    qint64 pid = 0;
    QString host;
    QString program;
    if (m_lock.getLockInfo(&pid, &host, &program))
        return false; // a known holder: the lock's own rules apply
    const QFileInfo info(m_file);
    const qint64 ageMs = std::llabs(info.lastModified().msecsTo(QDateTime::currentDateTime()));
    // The advisory lock that a live holder keeps makes the removal fail.
    return info.exists() && ageMs >= UnknownHolderMs && (m_lock.removeStaleLockFile() || removeClosed());
}

bool ShareFileLock::removeClosed() {
    // The lock's own removal deletes the file while it holds it open, which an SMB share refuses
    // ("resource busy"): there the file is looked at for a live holder's advisory lock, let go
    // of, and only then deleted.
    const QByteArray name = QFile::encodeName(m_file);
    const int fd = ::open(name.constData(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free && ::unlink(name.constData()) == 0;
}

QString ShareFileLock::heldMessage() {
    qint64 pid = 0;
    QString host;
    QString program;
    if (!m_lock.getLockInfo(&pid, &host, &program))
        return QStringLiteral("%1 bloccato dal file \"%2\", che non dice chi lo tiene (forse una "
                              "postazione interrotta mentre lo creava): sarà liberato fra pochi secondi, riprovare")
            .arg(m_subject, m_file);
    return QStringLiteral("%1 in uso da un'altra postazione (%2, processo %3)")
        .arg(m_subject, host.isEmpty() ? QStringLiteral("?") : host)
        .arg(pid);
}

bool ShareFileLock::acquire() {
    if (m_lock.isLocked() || m_nested)
        return true;
    {
        const QMutexLocker locker(&heldLock);
        const auto held = heldHere.find(m_file);
        if (held != heldHere.end()) {
            ++*held;
            m_nested = true;
            return true;
        }
    }
    if (m_folder == Folder::Made)
        QDir().mkpath(QFileInfo(m_file).absolutePath());
    const QDeadlineTimer deadline(m_waitMs);
    for (;;) {
        // Reading a FIFO's "holder" would wait for ever; a link would be followed.
        const QString refusal = platform::refusalToWrite(m_file);
        if (!refusal.isEmpty()) {
            m_error = QStringLiteral("blocco \"%1\" non utilizzabile: ").arg(QFileInfo(m_file).fileName()) + refusal;
            return false;
        }
        if (m_lock.tryLock(0)) {
            m_error.clear();
            const QMutexLocker locker(&heldLock);
            heldHere.insert(m_file, 1);
            return true;
        }
        if (m_lock.error() != QLockFile::LockFailedError)
            break;
        if (takeOverAbandoned())
            continue;
        if (deadline.hasExpired())
            break;
        QThread::msleep(static_cast<unsigned long>(qMin<qint64>(PollMs, deadline.remainingTime())));
    }
    switch (m_lock.error()) {
    case QLockFile::LockFailedError:
        m_error = heldMessage();
        break;
    case QLockFile::PermissionError:
        m_error = QStringLiteral("impossibile creare il blocco \"%1\": permesso negato").arg(m_file);
        break;
    default:
        m_error = QStringLiteral("impossibile creare il blocco \"%1\"").arg(m_file);
        break;
    }
    return false;
}

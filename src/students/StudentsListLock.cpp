#include "students/StudentsListLock.h"

#include "platform/SaveFile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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

} // namespace

StudentsListLock::StudentsListLock(const QString& studentsFolder, int waitMs)
    : m_folder(studentsFolder), m_lock(fileName(studentsFolder)), m_waitMs(waitMs) {
    m_lock.setStaleLockTime(StaleMs);
}

StudentsListLock::~StudentsListLock() {
    if (!m_lock.isLocked())
        return;
    m_lock.unlock();
    removeOwnLeftover();
}

void StudentsListLock::removeOwnLeftover() {
    // On an SMB share the deletion fails while another station has the file open to read its
    // holder; left there, it would keep every writer out until it went stale. As long as it still
    // names this process nobody else can have taken the lock, so it is deleted again.
    const QByteArray name = QFile::encodeName(fileName(m_folder));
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

QString StudentsListLock::fileName(const QString& studentsFolder) {
    return QDir(studentsFolder).filePath(QStringLiteral("Allievi.lck"));
}

bool StudentsListLock::takeOverAbandoned() {
    qint64 pid = 0;
    QString host;
    QString program;
    if (m_lock.getLockInfo(&pid, &host, &program))
        return false; // a known holder: the lock's own rules apply
    const QFileInfo info(fileName(m_folder));
    const qint64 ageMs = std::llabs(info.lastModified().msecsTo(QDateTime::currentDateTime()));
    // The advisory lock that a live holder keeps makes the removal fail.
    return info.exists() && ageMs >= UnknownHolderMs && (m_lock.removeStaleLockFile() || removeClosed());
}

bool StudentsListLock::removeClosed() {
    // The lock's own removal deletes the file while it holds it open, which an SMB share refuses
    // ("resource busy"): there the file is looked at for a live holder's advisory lock, let go
    // of, and only then deleted.
    const QByteArray name = QFile::encodeName(fileName(m_folder));
    const int fd = ::open(name.constData(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free && ::unlink(name.constData()) == 0;
}

QString StudentsListLock::heldMessage() {
    qint64 pid = 0;
    QString host;
    QString program;
    if (!m_lock.getLockInfo(&pid, &host, &program))
        return QStringLiteral("elenco allievi bloccato dal file \"%1\", che non dice chi lo tiene (forse una "
                              "postazione interrotta mentre lo creava): sarà liberato fra pochi secondi, riprovare")
            .arg(fileName(m_folder));
    return QStringLiteral("elenco allievi in uso da un'altra postazione (%1, processo %2)")
        .arg(host.isEmpty() ? QStringLiteral("?") : host)
        .arg(pid);
}

bool StudentsListLock::acquire() {
    if (m_lock.isLocked())
        return true;
    // A restore may fill a students folder that does not exist yet.
    QDir().mkpath(m_folder);
    const QDeadlineTimer deadline(m_waitMs);
    for (;;) {
        // Reading a FIFO's "holder" would wait for ever; a link would be followed.
        const QString refusal = platform::refusalToWrite(fileName(m_folder));
        if (!refusal.isEmpty()) {
            m_error = QStringLiteral("blocco dell'elenco allievi non utilizzabile: ") + refusal;
            return false;
        }
        if (m_lock.tryLock(0)) {
            m_error.clear();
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
        m_error = QStringLiteral("impossibile creare il blocco dell'elenco allievi: permesso negato");
        break;
    default:
        m_error = QStringLiteral("impossibile creare il blocco dell'elenco allievi");
        break;
    }
    return false;
}

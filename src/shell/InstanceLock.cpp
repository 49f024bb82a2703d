#include "shell/InstanceLock.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSysInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Copies that locked the same file the older way read a process number, the program's name and
// the station's in it; the lines keep them from taking over a lock that is held.
QByteArray holderLines() {
    return QByteArray::number(qint64(::getpid())) + "\nVantorigo\n" + QSysInfo::machineHostName().toUtf8() + '\n';
}

} // namespace

InstanceLock::InstanceLock(QString fileName) : m_fileName(std::move(fileName)) {}

InstanceLock::~InstanceLock() {
    unlock();
}

bool InstanceLock::tryLock() {
    if (m_descriptor >= 0)
        return true;
    QDir().mkpath(QFileInfo(m_fileName).absolutePath());
    // Never through a link, never onto a device or a pipe (which would not even open at once).
    const int descriptor =
        ::open(QFile::encodeName(m_fileName).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (descriptor < 0)
        return false;
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || ::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        ::close(descriptor);
        return false;
    }
    m_descriptor = descriptor;
    // The lines are a courtesy to older copies, not the lock: a failed write changes nothing.
    const QByteArray lines = holderLines();
    if (::ftruncate(descriptor, 0) == 0) {
        const ssize_t written = ::pwrite(descriptor, lines.constData(), size_t(lines.size()), 0);
        static_cast<void>(written);
    }
    return true;
}

void InstanceLock::unlock() {
    // The file stays: removing it would let a copy that opened it just before lock the removed file
    // while a third one locks a new file of the same name.
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    m_descriptor = -1;
}

QString InstanceLock::defaultFileName() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder + QStringLiteral("/R.K.-VudedezaUlmo-Vantorigo.lock");
}

#include "platform/NetworkFolder.h"

#include "platform/NativeName.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>

namespace platform {

bool isServerUnreachableError(int errnoValue) {
    switch (errnoValue) {
    case EIO:
    case ENOTCONN:
    case ETIMEDOUT:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENETDOWN:
    case ENETUNREACH:
    case ECONNABORTED:
    case ECONNRESET:
    case ECONNREFUSED:
    case ESTALE:
        return true;
    default:
        return false;
    }
}

bool isNetworkFileSystem(const QString& fileSystemType) {
    static const QStringList kinds = {QStringLiteral("cifs"),
                                      QStringLiteral("smb3"),
                                      QStringLiteral("smbfs"),
                                      QStringLiteral("nfs"),
                                      QStringLiteral("nfs4"),
                                      QStringLiteral("fuse.smbnetfs"),
                                      QStringLiteral("fuse.sshfs"),
                                      QStringLiteral("fuse.gvfsd-fuse"),
                                      QStringLiteral("9p"),
                                      QStringLiteral("ceph"),
                                      QStringLiteral("fuse.glusterfs"),
                                      QStringLiteral("afs")};
    return kinds.contains(fileSystemType);
}

QString fileSystemHolding(const QString& path, const QList<MountEntry>& table) {
    qsizetype longest = -1;
    QString type;
    for (const MountEntry& entry : table) {
        const QString& folder = entry.mountFolder;
        const bool holds = path == folder || folder == QLatin1String("/") ||
                           (path.startsWith(folder) && path.at(folder.size()) == QLatin1Char('/'));
        if (holds && folder.size() > longest) {
            longest = folder.size();
            type = entry.fileSystem;
        }
    }
    return type;
}

bool networkFolderUnreachable(const QString& fileName) {
    const QString folder = QFileInfo(fileName).absolutePath();
    struct stat info {};
    if (::stat(NativeName(folder).data(), &info) == 0 || !isServerUnreachableError(errno))
        return false;
    QFile mounts(QStringLiteral("/proc/self/mounts"));
    if (!mounts.open(QIODevice::ReadOnly))
        return false;
    // A mount table is a few kilobytes; the limit only keeps a strange one from costing memory.
    return isNetworkFileSystem(fileSystemHolding(folder, parseMountTable(mounts.read(1 << 20))));
}

} // namespace platform

/*
 * Tells whether a path lies on a network file system and words errors accordingly. The path is
 * matched to its mount entry, and that entry's type is looked up in a fixed list. The callers that
 * deal with failures test the error number first, so the mount table is read only when the error
 * already points to an unreachable server.
 */
#include "platform/NetworkFolder.h"

#include "platform/NativeName.h"
#include "platform/SystemErrorText.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>

namespace platform {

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
    // The whole type must match, including case: "fuse.sshfs" is in the list, a bare "fuse" is
    // not.
    return kinds.contains(fileSystemType);
}

QString fileSystemHolding(const QString& path, const QList<MountEntry>& table) {
    qsizetype longest = -1;
    QString type;
    for (const MountEntry& entry : table) {
        const QString& folder = entry.mountFolder;
        // The slash test keeps "/mnt/a" from holding "/mnt/ab". The index is in range, since a
        // path that starts with the folder and differs from it is longer. "/" needs its own case,
        // as no second slash follows it.
        const bool holds = path == folder || folder == QLatin1String("/") ||
                           (path.startsWith(folder) && path.at(folder.size()) == QLatin1Char('/'));
        // For "/mnt/share/x", "/" matches with length 1 and "/mnt/share" with 10, so the deeper
        // mount gives the type whatever the order of the two.
        if (holds && folder.size() > longest) {
            longest = folder.size();
            type = entry.fileSystem;
        }
    }
    return type;
}

bool isOnNetworkShare(const QString& path) {
    QFile mounts(QStringLiteral("/proc/self/mounts"));
    // A table that cannot be opened counts as no network share, and callers then use the ordinary
    // error text.
    if (!mounts.open(QIODevice::ReadOnly))
        return false;
    // A mount table is a few kilobytes; the limit only keeps a strange one from costing memory.
    return isNetworkFileSystem(
        fileSystemHolding(QFileInfo(path).absoluteFilePath(), parseMountTable(mounts.read(1 << 20))));
}

bool networkFolderUnreachable(const QString& fileName) {
    const QString folder = QFileInfo(fileName).absolutePath();
    struct stat info {};
    // errno means something only after a failed stat, so success is ruled out first.
    if (::stat(NativeName(folder).data(), &info) == 0 || !isServerUnreachableError(errno))
        return false;
    return isOnNetworkShare(folder);
}

QString systemErrorText(int errnoValue, const QString& path) {
    // The error comes in as a value because reading the mount table may change errno itself.
    if (isServerUnreachableError(errnoValue) && isOnNetworkShare(path))
        return QStringLiteral("server della cartella condivisa non raggiungibile");
    return systemErrorText(errnoValue);
}

} // namespace platform

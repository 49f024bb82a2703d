#pragma once

#include "platform/MountTable.h"

#include <QList>
#include <QString>

namespace platform {

// A save that fails on the school's share because its server went away is not a broken disk:
// the station says that the server cannot be reached and keeps what it holds for the next save.

// The errors a network file system answers while its server cannot be reached (a share mounted
// through SMB or NFS answers EIO, ENOTCONN, a time-out ... for every call until it is back).
bool isServerUnreachableError(int errnoValue);
// cifs, smb3, nfs, a FUSE client of SMB or SSH ...
bool isNetworkFileSystem(const QString& fileSystemType);
// The type of the file system holding `path` in `table`: the entry with the longest mount folder
// that holds it; empty when none does.
QString fileSystemHolding(const QString& path, const QList<MountEntry>& table);

// True when the folder of `fileName` is on a network file system and cannot be reached now.
bool networkFolderUnreachable(const QString& fileName);

} // namespace platform

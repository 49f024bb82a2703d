#pragma once

#include "platform/MountTable.h"

#include <QList>
#include <QString>

namespace platform {

// A save that fails on the school's share because its server went away is not a broken disk:
// the station says that the server cannot be reached and keeps what it holds for the next save.

// cifs, smb3, nfs, a FUSE client of SMB or SSH ...
bool isNetworkFileSystem(const QString& fileSystemType);
// The type of the file system holding `path` in `table`: the entry with the longest mount folder
// that holds it; empty when none does.
QString fileSystemHolding(const QString& path, const QList<MountEntry>& table);

// `path` lies on a network file system of this machine's mount table.
bool isOnNetworkShare(const QString& path);
// True when the folder of `fileName` is on a network file system and cannot be reached now
// (platform::isServerUnreachableError).
bool networkFolderUnreachable(const QString& fileName);
// platform::systemErrorText() for a call on `path`: on a network share the errors of a server that
// went away say that the server of the shared folder cannot be reached, not that a disk failed.
QString systemErrorText(int errnoValue, const QString& path);

} // namespace platform

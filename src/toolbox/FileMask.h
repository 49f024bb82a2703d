#pragma once

#include <QFileInfoList>
#include <QString>

// The files a mask names: a Linux folder path whose last part may hold the wildcards "*" and
// "?", matched ignoring case as the stored names expect; "*.*" means every file. Folders are
// never matched; hidden files are. Sorted by name.
QFileInfoList filesMatching(const QString& localMask);

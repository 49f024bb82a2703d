#pragma once

#include "platform/PathMap.h"

#include <QString>

// A path as the toolbox's callers give it, Windows style from the settings ("C:\Dati\x.rkd") or
// a Linux path, as the Linux path of the file or folder, matched ignoring case as the stored
// names expect. Parts that do not exist keep the spelling given.
inline QString localPath(const QString& path) {
    return platform::PathMap::resolve(platform::PathMap::toLocal(path));
}

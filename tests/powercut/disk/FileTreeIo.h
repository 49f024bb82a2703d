#pragma once

#include "disk/CrashDisk.h"

namespace powercut {

// The files and folders under `folder` now.
FileTree readTree(const QString& folder);

// `folder` emptied and filled with `tree`, each file with its modification time when it has one.
bool writeTree(const FileTree& tree, const QString& folder, QString* error);

} // namespace powercut

namespace powercut {

// The files of `tree` a writer's promise is about: without the locks its run left (taken over by
// the next start when their holder is gone) and without the copies of saves cut short that are
// younger than a minute (a station might be saving them: the next start after that minute
// removes them). A restore's own files stay in: nothing but its journal may leave them.
QMap<QString, QByteArray> dataFilesOf(const FileTree& tree);

// For a failing check: the names missing from `now`, those in excess and those with other bytes.
QString differences(const QMap<QString, QByteArray>& now, const QMap<QString, QByteArray>& expected);

} // namespace powercut

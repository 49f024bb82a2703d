#pragma once

#include <QSaveFile>
#include <QString>
#include <QStringList>

namespace platform {

// Ends a save: the new file replaces the old one, and the folder is synced after the rename, so
// that a power cut cannot bring the old file back or leave neither.
bool commitDurably(QSaveFile& file);

// A save interrupted by a crash may leave its temporary copy beside the file: the file's name
// followed by "." and six letters or digits. Removes such copies in `folder` of the files
// matching `patterns` ("*.rkd" ...) that are at least `minimumAgeSecs` old (a station of the
// school may be saving right now). Returns the names removed.
QStringList removeStaleTemporaries(const QString& folder, const QStringList& patterns, int minimumAgeSecs = 60);

} // namespace platform

#pragma once

#include <QString>

// Names read from a master (photo, clip number, block and question number) are joined to a media
// folder to make a file name. A name that could reach outside that folder or disguise itself — a
// path separator, "..", a control character — is refused: the refusal is logged under `where`
// (the method asking) and the item shows without its media.
bool isSafeMediaName(const QString& name);
bool acceptMediaName(const QString& name, const QString& where);

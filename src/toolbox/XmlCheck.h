#pragma once

#include "platform/FileStamp.h"

#include <QByteArray>
#include <QString>

#include <optional>

// What the file check asks of an XML file, and its answers for files already read by someone
// else: the session reads the topic list at every login, and the check that follows need not
// open it a second time while it is unchanged. Only the latest few files are kept; safe from any
// thread.
namespace xmlcheck {

// Well-formed, with more than one top-level node (the declaration and comments count).
bool passes(const QByteArray& contents);

void remember(const platform::FileStamp& stamp, bool verdict);
// The verdict on the file's contents when the file is still the one that was read.
std::optional<bool> remembered(const QString& fileName);

} // namespace xmlcheck

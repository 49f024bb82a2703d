#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// The kernel's small text files under /proc and /sys report a size of 0, so they are read up to a
// bound instead of by their size; a missing or unreadable one reads as empty.
QByteArray readKernelFile(const QString& path, qint64 limit);

} // namespace platform

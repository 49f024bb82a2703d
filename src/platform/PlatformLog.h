#pragma once

#include <QString>

#include <functional>

namespace platform {

// The platform layer sits below the program's log writer; it reports through this sink,
// which the program points at its log writer at start. Until then lines go to qDebug.
using LogSink = std::function<void(int level, const QString& text)>;

void setLogSink(LogSink sink);
void platformLog(int level, const QString& text);

} // namespace platform

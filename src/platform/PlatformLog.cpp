/*
 * Hands each line to the installed sink, or to qDebug while there is none; setting an empty sink
 * restores that.
 */
#include "platform/PlatformLog.h"

#include <QDebug>

namespace platform {

namespace {
LogSink& sink() {
    static LogSink s;
    return s;
}
} // namespace

void setLogSink(LogSink s) { sink() = std::move(s); }

void platformLog(int level, const QString& text) {
    if (sink())
        sink()(level, text);
    else
        qDebug().noquote() << level << text;
}

} // namespace platform

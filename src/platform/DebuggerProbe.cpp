/*
 * Tells whether the process is traced by reading its own status text afresh on each call and
 * parsing the tracer's id from it. The parser takes plain text, so it can be run on any sample
 * without a tracer.
 */
#include "platform/DebuggerProbe.h"

#include "platform/FacilitySlot.h"

#include <QFile>

namespace platform {

namespace {

constexpr qint64 MaxStatusBytes = 64 * 1024; // the status text is a few kilobytes

class ProcDebuggerProbe final : public DebuggerProbe {
public:
    bool attached() override {
        QFile status(QStringLiteral("/proc/self/status"));
        // A status that cannot be opened counts as not traced.
        if (!status.open(QIODevice::ReadOnly))
            return false;
        return tracerPidFromStatus(status.read(MaxStatusBytes)) != 0;
    }
};

FacilitySlot<DebuggerProbe, ProcDebuggerProbe> g_debuggerProbeSlot;

} // namespace

DebuggerProbe& debuggerProbe() {
    return g_debuggerProbeSlot.get();
}

void setDebuggerProbe(DebuggerProbe* probe) {
    g_debuggerProbeSlot.install(probe);
}

qint64 tracerPidFromStatus(const QByteArray& status) {
    static const QByteArray Key("TracerPid:");
    for (const QByteArray& line : status.split('\n')) {
        if (!line.startsWith(Key))
            continue;
        bool ok = false;
        // The kernel puts a tab before the number, which trimmed() removes: "TracerPid:\t4242"
        // gives 4242.
        const qint64 pid = line.mid(Key.size()).trimmed().toLongLong(&ok);
        return ok && pid > 0 ? pid : 0;
    }
    return 0;
}

} // namespace platform

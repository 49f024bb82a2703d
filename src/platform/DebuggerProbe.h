#pragma once

#include <QByteArray>

namespace platform {

// Whether a debugger is attached to the program. Linux meaning: the process is traced, that is
// "TracerPid" of /proc/self/status is not 0.
class DebuggerProbe {
public:
    virtual ~DebuggerProbe() = default;
    virtual bool attached() = 0;
};

DebuggerProbe& debuggerProbe();
void setDebuggerProbe(DebuggerProbe* probe); // nullptr: the real one again

// The tracer's process id read from the text of /proc/<pid>/status; 0 when the line is missing
// or does not hold a number.
qint64 tracerPidFromStatus(const QByteArray& status);

} // namespace platform

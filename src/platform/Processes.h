#pragma once

#include <QList>
#include <QString>

namespace platform {

// Running processes. On Linux they come from /proc: the executable's path from the "exe" link
// (empty when it may not be read, as for other users' processes), the short name from "comm".
class Processes {
public:
    struct Info {
        qint64 pid = 0;
        QString name;           // as the process list shows it (at most 15 characters on Linux)
        QString executablePath; // absolute; empty when unknown
        uint userId = 0;
    };

    virtual ~Processes() = default;
    virtual QList<Info> list() = 0;
    virtual qint64 ownPid() = 0;
    virtual uint ownUserId() = 0;
    // Asks another process to end (SIGTERM). Real mode only; recorded in safe mode.
    virtual bool terminate(qint64 pid) = 0;
    // Ends this process at once, with no clean-up: what the program saved so far is all there is.
    virtual void endOwnProcess(int exitCode) = 0;
};

Processes& processes();
void setProcesses(Processes* processes); // nullptr: the real ones again

} // namespace platform

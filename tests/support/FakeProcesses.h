#pragma once

#include "platform/Processes.h"

#include <QStringList>

// A made-up process table. Records "terminate <pid>" and "end <exit code>"; a terminated
// process leaves the table.
class FakeProcesses final : public platform::Processes {
public:
    QList<Info> list() override { return table; }
    qint64 ownPid() override { return pid; }
    uint ownUserId() override { return userId; }
    bool terminate(qint64 target) override {
        requests << QStringLiteral("terminate %1").arg(target);
        return table.removeIf([target](const Info& info) { return info.pid == target; }) > 0;
    }
    void endOwnProcess(int exitCode) override { requests << QStringLiteral("end %1").arg(exitCode); }

    QList<Info> table;
    qint64 pid = 100;
    uint userId = 1000;
    QStringList requests;
};

/*
 * Lists processes by reading /proc afresh at each call, and ends them by signal or, for this one,
 * by immediate exit. Callers reach it through a slot whose object setProcesses can replace.
 */
#include "platform/Processes.h"

#include "platform/FacilitySlot.h"
#include "platform/KernelFile.h"
#include "platform/SafeMode.h"
#include "platform/SafeModeJournal.h"

#include <QDir>
#include <QFileInfo>

#include <csignal>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

class ProcProcesses final : public Processes {
public:
    QList<Info> list() override {
        QList<Info> result;
        const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString& entry : entries) {
            // Process folders are named by their number; others, such as "self" or "sys", fail the
            // conversion and are skipped.
            bool isPid = false;
            const qint64 pid = entry.toLongLong(&isPid);
            if (!isPid)
                continue;
            const QString folder = QStringLiteral("/proc/") + entry;
            struct stat st {};
            if (::stat(folder.toLocal8Bit().constData(), &st) != 0)
                continue; // ended meanwhile
            Info info;
            info.pid = pid;
            // The owner of the /proc folder stands for the user of the process.
            info.userId = st.st_uid;
            info.name = QString::fromUtf8(readKernelFile(folder + QStringLiteral("/comm"), 256)).trimmed();
            info.executablePath = QFileInfo(folder + QStringLiteral("/exe")).symLinkTarget();
            // A program replaced on disk while running (an update) still counts as itself.
            const QString deleted = QStringLiteral(" (deleted)");
            // The kernel adds this to the link's target once the file is gone: "/usr/bin/x
            // (deleted)" is listed as "/usr/bin/x".
            if (info.executablePath.endsWith(deleted))
                info.executablePath.chop(deleted.size());
            result << info;
        }
        return result;
    }

    qint64 ownPid() override { return ::getpid(); }
    uint ownUserId() override { return ::getuid(); }

    bool terminate(qint64 pid) override {
        if (!isRealMode()) {
            recordSafeModeRequest(QStringLiteral("Processes"), QStringLiteral("fine del processo %1").arg(pid));
            // Reported as success although the process keeps running, so it may still appear in
            // list().
            return true;
        }
        // kill takes 0 and negative numbers as process groups or as every process it may signal,
        // so only a positive pid goes through.
        return pid > 0 && ::kill(static_cast<pid_t>(pid), SIGTERM) == 0;
    }

    // Runs no destructors and no atexit handlers.
    void endOwnProcess(int exitCode) override { std::_Exit(exitCode); }
};

FacilitySlot<Processes, ProcProcesses> g_processesSlot;

} // namespace

Processes& processes() {
    return g_processesSlot.get();
}

void setProcesses(Processes* p) {
    g_processesSlot.install(p);
}

} // namespace platform

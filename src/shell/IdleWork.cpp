/*
 * Decides at each idle moment whether the station has rested long enough, then runs the chores of
 * a server or of a client. AppIdle() compares two pauses with TimeWaitAppIdle, which the chores
 * themselves lengthen once they have nothing more to do for now. Windows and services are reached
 * only through IdleServices.
 */
#include "shell/IdleWork.h"

#include "core/Globals.h"
#include "core/InstallPaths.h"
#include "core/Log.h"
#include "platform/Clock.h"
#include "platform/InstallerPackage.h"
#include "toolbox/TrkTools.h"

namespace {

bool ask(const std::function<bool()>& question) {
    return question && question();
}

} // namespace

IdleWork::IdleWork(IdleServices services, std::function<qint64()> lastInputTick)
    : m_services(std::move(services)), m_lastInputTick(std::move(lastInputTick)) {}

void IdleWork::AppIdle() {
    // While the results are shown the gap keeps growing, so the first moment after them counts.
    if (ask(m_services.resultsWindowVisible))
        return;
    const qint64 now = platform::clock().tickCount();
    const qint64 inputPause = now - (m_lastInputTick ? m_lastInputTick() : 0);
    const qint64 idleGap = now - LastIdleTick;
    // Both pauses must exceed the wait. With 2000 ms, input 2500 ms ago and an idle call 500 ms
    // ago do not count as rest.
    const bool rested = inputPause > TimeWaitAppIdle && idleGap > TimeWaitAppIdle;

    if (StatoDebug == 2 && rested)
        WriteLog({}, 5,
                 QStringLiteral("TFormLogin.AppIdle() - TimeFromLastInput: %1 - TimeWaitAppIdle: %2 ms")
                     .arg(inputPause)
                     .arg(TimeWaitAppIdle));
    if (rested) {
        if (OperateMode == omVtScServer && AppOperation == opNone && ask(m_services.optionsOnRegisterPage))
            serverWork();
        else if (OperateMode == omVtScClient && ask(m_services.optionsWindowExists))
            clientWork();
    }
    // Read anew, so the time spent on the chores is not part of the next gap.
    LastIdleTick = platform::clock().tickCount();
}

// Tries the backup first and the update check only if no backup was written. When either ran, the
// wait stays as it was; otherwise it becomes 1,800,000 ms and old installers are purged.
void IdleWork::serverWork() {
    bool ran = false;
    if (!ask(m_services.backupRunning) && !ask(m_services.downloadRunning)) {
        ran = ask(m_services.autoBackup);
        if (!ran)
            ran = ask(m_services.autoUpgrades);
    }
    if (ran)
        return;
    TimeWaitAppIdle = kServerRestMs;
    if (!installPaths().PathBak.isEmpty()) {
        rkTools.PurgeFiles(installPaths().PathBak + platform::installerFileMask(), kInstallerKeepDays, false);
        rkTools.PurgeFiles(installPaths().PathBak + platform::installerFileMask() + QStringLiteral(".sig"),
                           kInstallerKeepDays, false);
    }
}

// Once the notice is given, the button is left alone and the next check waits longer.
void IdleWork::clientWork() {
    if (ask(m_services.clientUpdNotify)) {
        TimeWaitAppIdle = kClientRestMs;
        return;
    }
    const bool newer = ask(m_services.testAlignServer);
    if (m_services.setAlignServerButtonVisible)
        m_services.setAlignServerButtonVisible(newer);
}

/*
 * Drives IdleWork with a station made of lambdas: they answer from the fixture's flags, and the
 * jobs for backup, update and alignment add their names to `calls`. Each test sets flags, lets
 * time pass on the fake clock through idleAfter, then reads which jobs ran and how long the next
 * wait is, in TimeWaitAppIdle. The fixture begins as a quiet server on the register page; the
 * client test changes OperateMode before it builds its IdleWork.
 */
#include "LoginFixture.h"

#include "core/InstallPaths.h"
#include "platform/InstallerPackage.h"
#include "platform/PathMap.h"
#include "shell/IdleWork.h"

#include <QDir>

// A server or client station whose windows and services are played by the test.
class IdleWorkTest : public LoginTest {
protected:
    IdleWorkTest() {
        // The flags are read through `this` at the moment of the call, so a test can change them
        // after its IdleWork is built.
        services.resultsWindowVisible = [this] { return resultsVisible; };
        services.optionsOnRegisterPage = [this] { return onRegisterPage; };
        services.backupRunning = [this] { return backupRunning; };
        services.downloadRunning = [] { return false; };
        // The answer steers what follows: false lets the update check run in the same pass, true
        // ends the pass after the backup.
        services.autoBackup = [this] {
            calls << QStringLiteral("backup");
            return backupDone;
        };
        services.autoUpgrades = [this] {
            calls << QStringLiteral("update");
            return false;
        };
        services.optionsWindowExists = [] { return true; };
        services.clientUpdNotify = [this] { return notified; };
        services.testAlignServer = [this] {
            calls << QStringLiteral("align");
            return true;
        };
        services.setAlignServerButtonVisible = [this](bool visible) { buttonVisible = visible; };
        // Has to come after the base constructor, which resets the globals; the base destructor
        // resets them again.
        OperateMode = omVtScServer;
    }

    // The idle work seen after `pause` ms of quiet.
    void idleAfter(IdleWork& idle, int pause) {
        time.clock.advanceMs(pause);
        idle.AppIdle();
    }

    IdleServices services;
    qint64 lastInput = 0;
    bool resultsVisible = false;
    bool onRegisterPage = true;
    bool backupRunning = false;
    bool backupDone = false;
    bool notified = false;
    bool buttonVisible = false;
    QStringList calls;
};

TEST_F(IdleWorkTest, ServerBacksUpOrChecksForUpdatesThenRestsAndDropsOldInstallers) {
    installPaths().PathBak = platform::PathMap::folder(tmp.path() + QStringLiteral("root/C/Varisten/Backup/"));
    QDir().mkpath(installPaths().PathBak);
    const QDate today = time.clock.now().date();
    const QString old = platform::installerFileName("1.99.001");
    const QString recent = platform::installerFileName("1.99.002");
    // Ages of 201 and 199 days lie either side of the limit. The signature has to go with its
    // installer, while the backup is just as old and has to stay because of its name.
    for (const auto& [name, age] : {std::pair{old, 201}, std::pair{old + ".sig", 201}, std::pair{recent, 199},
                                    std::pair{QString("Backup_2026.vtb"), 201}}) {
        QFile file(installPaths().PathBak + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.setFileTime(QDateTime(today.addDays(-age), QTime(12, 0)), QFileDevice::FileModificationTime);
    }

    IdleWork idle(services, [this] { return lastInput; });
    // lastInput is still 0, and 2001 ms is the shortest whole pause that exceeds the first wait of
    // 2000.
    idleAfter(idle, 2001);
    EXPECT_EQ(calls, QStringList({"backup", "update"}));
    EXPECT_EQ(idle.TimeWaitAppIdle, 30 * 60 * 1000);
    EXPECT_FALSE(QFile::exists(installPaths().PathBak + old));
    EXPECT_FALSE(QFile::exists(installPaths().PathBak + old + ".sig"));
    EXPECT_TRUE(QFile::exists(installPaths().PathBak + recent));
    EXPECT_TRUE(QFile::exists(installPaths().PathBak + "Backup_2026.vtb")) << "only installers go";

    calls.clear();
    idleAfter(idle, 2001);
    EXPECT_TRUE(calls.isEmpty()) << "resting for half an hour";
    // Puts the last input at this moment, so the quiet that follows is exactly 1,800,001 ms, one
    // more than the half hour of rest.
    lastInput = time.clock.tickCount();
    idleAfter(idle, 30 * 60 * 1000 + 1);
    EXPECT_EQ(calls, QStringList({"backup", "update"}));
}

TEST_F(IdleWorkTest, ServerWaitsForQuietAndTheRegisterPage) {
    IdleWork idle(services, [this] { return lastInput; });
    idleAfter(idle, 2000);
    EXPECT_TRUE(calls.isEmpty()) << "2000 ms is not more than the pause";

    onRegisterPage = false;
    idleAfter(idle, 5000);
    EXPECT_TRUE(calls.isEmpty()) << "options window on another page or not active";

    onRegisterPage = true;
    AppOperation = opArkedit;
    idleAfter(idle, 5000);
    EXPECT_TRUE(calls.isEmpty()) << "another operation running";

    AppOperation = opNone;
    // From here autoBackup reports a backup made, so "update" must be absent from the calls.
    backupDone = true;
    idleAfter(idle, 5000);
    EXPECT_EQ(calls, QStringList({"backup"}));
    EXPECT_EQ(idle.TimeWaitAppIdle, 2000) << "a backup ran: look again soon";

    calls.clear();
    // With a backup under way neither autoBackup nor the update check is called, and the long rest
    // begins.
    backupRunning = true;
    idleAfter(idle, 5000);
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(idle.TimeWaitAppIdle, 30 * 60 * 1000) << "a backup already running counts as nothing to do";
}

TEST_F(IdleWorkTest, NothingRunsWhileTheResultsAreShownAndTheGapKeepsGrowing) {
    IdleWork idle(services, [this] { return lastInput; });
    idleAfter(idle, 1000);
    const qint64 noted = idle.LastIdleTick;
    resultsVisible = true;
    idleAfter(idle, 5000);
    EXPECT_TRUE(calls.isEmpty());
    // While the results are shown AppIdle leaves the noted tick alone, so the time spent looking
    // at them still counts as quiet.
    EXPECT_EQ(idle.LastIdleTick, noted);

    resultsVisible = false;
    // After the 10 ms below, the input is 3010 ms old and LastIdleTick has not moved for 5010 ms.
    // Both exceed 2000, so the work runs although the last pause was short.
    lastInput = time.clock.tickCount() - 3000;
    idleAfter(idle, 10);
    EXPECT_EQ(calls, QStringList({"backup", "update"})) << "the first moment after the results sees the long gap";
}

TEST_F(IdleWorkTest, ClientShowsTheUpdateButtonUntilTheNoticeWasGiven) {
    OperateMode = omVtScClient;
    IdleWork idle(services, [this] { return lastInput; });
    idleAfter(idle, 2001);
    EXPECT_EQ(calls, QStringList({"align"}));
    EXPECT_TRUE(buttonVisible);

    notified = true;
    calls.clear();
    // Once the notice was given the server is not asked again, and the next look comes after 30
    // seconds.
    idleAfter(idle, 2001);
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(idle.TimeWaitAppIdle, 30000);
}

// A restore of a backup (journal, staging, the swap, the removal of the old files), the power cut
// anywhere in it, then the data tree started again as the program starts it: the tree is the old
// one or the new one, whole, and the new one once the restore had been reported done.
#include "backup/BackupRestore.h"
#include "disk/CutReplay.h"
#include "disk/FileTreeIo.h"
#include "disk/SchoolTree.h"
#include "startup/StartupSweep.h"
#include "students/StudentsListLock.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Run only under the recording library: the restore the options window's button runs, under
// the list's lock.
TEST(Restore, DISABLED_Child) {
    const QString disk = qEnvironmentVariable("VT_POWERCUT_ROOT") + QLatin1Char('/');
    BackupRestore restore;
    StudentsListLock lock(disk + QStringLiteral("Allievi"));
    ASSERT_TRUE(restore.check(qEnvironmentVariable("VT_RESTORE_BACKUP"))) << restore.errorString().toStdString();
    ASSERT_TRUE(lock.acquire());
    ASSERT_TRUE(restore.restore(disk + QStringLiteral("Allievi"), disk + QStringLiteral("Schede")))
        << restore.errorString().toStdString();
    powercut::markDone(QStringLiteral("restored"));
}

TEST(RestorePowerCut, TheTreeIsTheOldOrTheNewWholeAfterACutAnywhere) {
    TestFolder folder;
    const QString disk = folder.file(QStringLiteral("disco"));
    const powercut::FileTree before = powercut::schoolTree(1, 8);
    const powercut::FileTree backedUp = powercut::schoolTree(2, 10);
    QString error;
    ASSERT_TRUE(powercut::writeTree(before, disk, &error)) << error.toStdString();
    const QString backup = folder.file(QStringLiteral("nuovo.vtb"));
    ASSERT_TRUE(powercut::writeBackupOf(backedUp, folder.file(QStringLiteral("nuovo")), backup, &error))
        << error.toStdString();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VT_RESTORE_BACKUP"), backup);
    const powercut::Recording recording =
        powercut::recordChildTest(disk, QStringLiteral("Restore.DISABLED_Child"), environment);
    ASSERT_TRUE(recording.error.isEmpty()) << recording.error.toStdString() << recording.output.toStdString();
    ASSERT_EQ(powercut::dataFilesOf(recording.after), backedUp.files);

    int old = 0;
    int restored = 0;
    const int states = powercut::replayCuts(
        recording, folder.file(QStringLiteral("dopo")), powercut::crashStatesWanted(),
        [&](const powercut::CrashPoint& point) {
            const QString stu = point.folder + QStringLiteral("Allievi");
            const QString all = point.folder + QStringLiteral("Schede");
            const SweepReport report = sweepLeftovers({stu, all}, stu, all);
            const QMap<QString, QByteArray> now = powercut::dataFilesOf(powercut::readTree(point.folder));
            const bool reported = point.done.contains(QStringLiteral("restored"));
            old += now == before.files;
            restored += now == backedUp.files;
            EXPECT_TRUE(now == backedUp.files || (now == before.files && !reported))
                << point.where().toStdString() << (reported ? ", reported done: " : ": ")
                << QStringList(now.keys()).join(' ').toStdString() << "\n"
                << report.restore.toStdString();
        },
        &error);
    ASSERT_GE(states, 0) << error.toStdString();
    EXPECT_GE(states, powercut::crashStatesWanted());
    std::printf("%d crash states: %d left the old tree, %d the restored one\n", states, old, restored);
    EXPECT_GT(restored, 0);
}

} // namespace

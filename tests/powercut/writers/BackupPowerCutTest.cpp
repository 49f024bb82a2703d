// A full backup written by the command-line tool, the power cut anywhere in it, then the folders
// started again as the tool starts them: no backup at all or a whole one that a restore accepts,
// and a whole one once the tool ended; the school's data untouched.
#include "backup/BackupRestore.h"
#include "disk/CutReplay.h"
#include "disk/FileTreeIo.h"
#include "disk/SchoolTree.h"
#include "startup/StartupSweep.h"
#include "support/TestEnvironment.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(BackupPowerCut, TheBackupIsMissingOrWholeAfterACutAnywhere) {
    TestFolder folder;
    const QString disk = folder.file(QStringLiteral("disco"));
    powercut::FileTree school = powercut::schoolTree(3, 12);
    school.folders << QStringLiteral("copie");
    QString error;
    ASSERT_TRUE(powercut::writeTree(school, disk, &error)) << error.toStdString();
    const powercut::Recording recording =
        powercut::recordRun(disk, QStringLiteral(VT_BACKUP_TOOL),
                            {QStringLiteral("create"), disk + QStringLiteral("/Allievi"),
                             disk + QStringLiteral("/Schede"), disk + QStringLiteral("/copie/scuola.vtb")});
    ASSERT_TRUE(recording.error.isEmpty()) << recording.error.toStdString() << recording.output.toStdString();
    ASSERT_TRUE(recording.after.files.contains(QStringLiteral("copie/scuola.vtb")));

    int whole = 0;
    const int states = powercut::replayCuts(
        recording, folder.file(QStringLiteral("dopo")), powercut::crashStatesWanted(),
        [&](const powercut::CrashPoint& point) {
            const QString stu = point.folder + QStringLiteral("Allievi");
            const QString all = point.folder + QStringLiteral("Schede");
            sweepLeftovers({stu, all, point.folder + QStringLiteral("copie")}, stu, all);
            const QString backup = point.folder + QStringLiteral("copie/scuola.vtb");
            QMap<QString, QByteArray> data = powercut::dataFilesOf(powercut::readTree(point.folder));
            data.remove(QStringLiteral("copie/scuola.vtb"));
            EXPECT_EQ(data, school.files) << point.where().toStdString();
            if (!QFile::exists(backup)) {
                EXPECT_FALSE(point.ended) << point.where().toStdString() << ": the backup reported made is missing";
                return;
            }
            BackupRestore check;
            EXPECT_TRUE(check.check(backup))
                << point.where().toStdString() << ": " << check.errorString().toStdString();
            ++whole;
        },
        &error);
    ASSERT_GE(states, 0) << error.toStdString();
    EXPECT_GE(states, powercut::crashStatesWanted());
    EXPECT_GT(whole, 0);
}

} // namespace

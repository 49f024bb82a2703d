// A student's edit and a student's removal through the command-line tool (the list, its two
// copies and the student's files changed together), the power cut anywhere in it, then the data
// tree started again as the program starts it: all the old files or all the new ones, the new
// ones once the tool ended.
#include "core/Globals.h"
#include "core/InstallPaths.h"
#include "disk/CutReplay.h"
#include "disk/FileTreeIo.h"
#include "startup/StartupSweep.h"
#include "support/FakeStudentArchiveService.h"
#include "support/TestEnvironment.h"
#include "support/ThreeStudentsList.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// Returns void because the ASSERT macros leave the function with a bare return. A failed one ends
// only this helper, so the caller's loop still goes on to its next entry.
void expectOldOrNewAfterACutAnywhere(const QStringList& command) {
    SCOPED_TRACE(command.join(' ').toStdString());
    ResetGlobalsForTesting();
    TestFolder folder;
    const QString disk = folder.file(QStringLiteral("dati/"));
    powercut::FileTree start;
    start.folders = QStringList{QStringLiteral("Allievi"), QStringLiteral("Schede")};
    start.files.insert(QStringLiteral("Allievi/Allievi.rec"), threeStudentsList());
    QString error;
    ASSERT_TRUE(powercut::writeTree(start, disk, &error)) << error.toStdString();
    ASSERT_TRUE(FakeStudentArchiveService::writeArchive(disk + QStringLiteral("Schede/NQA0002.RKD"), 300));
    ASSERT_TRUE(FakeStudentArchiveService::writeHistory(disk + QStringLiteral("Schede/STS0002.RKD"), {2, 5}));
    // Read back from the disk rather than taken from `start`: the archive and the history written
    // just above are not in `start.files`, and an untouched tree would then never compare equal to
    // the old one.
    const QMap<QString, QByteArray> before = powercut::readTree(disk).files;

    const powercut::Recording recording =
        powercut::recordRun(disk, QStringLiteral(VT_STUDENTS_TOOL),
                            {QStringLiteral("edit"), disk, QStringLiteral("2"), QStringLiteral("--nome"),
                             QStringLiteral("Paolo"), QStringLiteral("--scadenza"), QStringLiteral("01/09/26"),
                             QStringLiteral("--lingua-quiz"), QStringLiteral("1")});
    ASSERT_TRUE(recording.error.isEmpty()) << recording.error.toStdString() << recording.output.toStdString();
    const QMap<QString, QByteArray> after = powercut::dataFilesOf(recording.after);
    // Guards the replay: if the run had changed nothing, the old and the new tree would be the
    // same map and the check on each cut could not tell them apart.
    ASSERT_NE(after, before);

    const int states = powercut::replayCuts(
        recording, folder.file(QStringLiteral("dopo")), powercut::crashStatesWanted(),
        [&](const powercut::CrashPoint& point) {
            // Every cut is replayed into a folder of its own, so the paths are set again for each
            // point, after a reset that drops what the previous point left in the globals.
            ResetGlobalsForTesting();
            installPaths().PathStu = point.folder + QStringLiteral("Allievi/");
            installPaths().PathAll = point.folder + QStringLiteral("Schede/");
            sweepLeftovers({installPaths().PathStu, installPaths().PathAll}, installPaths().PathStu,
                           installPaths().PathAll);
            // Read only after the sweep, so that what is compared is the tree a started program
            // would work on, not the raw remains of the cut.
            const QMap<QString, QByteArray> now = powercut::dataFilesOf(powercut::readTree(point.folder));
            // The maps compare names and bytes, so a mixture of old and new files equals neither.
            // The old tree passes only while the run had not ended.
            EXPECT_TRUE(now == after || (now == before && !point.ended))
                << point.where().toStdString() << ": " << QStringList(now.keys()).join(' ').toStdString();
        },
        &error);
    ASSERT_GE(states, 0) << error.toStdString();
    EXPECT_GE(states, powercut::crashStatesWanted());
    // Keeps the paths of this temporary folder from reaching the next test; after an early return,
    // the reset at the top of the next call does it.
    ResetGlobalsForTesting();
}

TEST(StudentChangePowerCut, TheStudentIsAllOldOrAllNewAfterACutAnywhere) {
    for (const QStringList& command :
         {QStringList{QStringLiteral("edit"), QStringLiteral("2"), QStringLiteral("--nome"), QStringLiteral("Paolo"),
                      QStringLiteral("--scadenza"), QStringLiteral("01/09/26"), QStringLiteral("--lingua-quiz"),
                      QStringLiteral("1")},
          QStringList{QStringLiteral("delete"), QStringLiteral("2")}})
        expectOldOrNewAfterACutAnywhere(command);
}

} // namespace

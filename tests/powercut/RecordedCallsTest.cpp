// What the recording library sees of the real writers: the same disk as the run left (the
// replayer's picture checked against the real thing), and the order of the calls that makes a
// save and a restore survive a power cut.
#include "disk/CutReplay.h"
#include "disk/FileTreeIo.h"
#include "disk/SchoolTree.h"
#include "platform/SaveFile.h"
#include "support/TestEnvironment.h"

#include <QDir>

#include <fcntl.h>

#include <gtest/gtest.h>

namespace {

using powercut::Loss;
using powercut::Operation;
using powercut::Record;
using powercut::Recording;

// The last state of the replayed calls with nothing lost.
powercut::FileTree replayedWhole(const Recording& recording) {
    // Starts from the tree as it was before the run, so the result can be compared with the tree
    // the run really left. A refused record is an EXPECT failure, since ASSERT cannot be used in a
    // function that returns a value.
    powercut::CrashDisk disk(recording.before);
    for (const Record& record : recording.records)
        EXPECT_TRUE(disk.apply(record)) << disk.error().toStdString();
    return disk.crashState(Loss::Nothing);
}

// Index of the first record from `from` on that `matches`, or -1.
template <typename Match> int findFrom(const std::vector<Record>& records, int from, Match matches) {
    // A -1 from an earlier search is raised to 0 and so searches from the start. The record at
    // `from` itself counts: to find the next match, pass the last index plus one.
    for (int i = std::max(0, from); i < int(records.size()); ++i)
        if (matches(records[std::size_t(i)]))
            return i;
    return -1;
}

// Searches the whole recording from its end; -1 when nothing matches.
int lastOf(const std::vector<Record>& records, const std::function<bool(const Record&)>& matches) {
    for (int i = int(records.size()) - 1; i >= 0; --i)
        if (matches(records[std::size_t(i)]))
            return i;
    return -1;
}

// Whether the descriptor `fd` open at `at` names `path` (the last open of that descriptor before).
bool openOn(const std::vector<Record>& records, int at, int fd, const QString& path) {
    // Descriptor numbers are reused after a close, so the nearest earlier open decides: if 5 was
    // opened on a temporary, closed, then opened on "d", a later sync of 5 belongs to "d". A
    // descriptor made by duplication answers false, as its path is not followed.
    for (int i = at; i >= 0; --i) {
        const Record& r = records[std::size_t(i)];
        if ((r.operation == Operation::Open || r.operation == Operation::Duplicate) && r.fd == fd)
            return r.operation == Operation::Open && r.path == path;
    }
    return false;
}

// Whether a sync of `path` (a file or a folder) happens between `from` and `to`.
bool syncedBetween(const std::vector<Record>& records, int from, int to, const QString& path) {
    // Both ends are left out, and a SyncAll counts for whatever path is asked about. With `to` at
    // -1 the loop never runs and the answer is false, so a missing end point fails the caller's
    // check.
    for (int i = from + 1; i < to; ++i) {
        const Record& r = records[std::size_t(i)];
        if (r.operation == Operation::SyncAll || (r.operation == Operation::Sync && openOn(records, i, r.fd, path)))
            return true;
    }
    return false;
}

QString callsOf(const Recording& recording) {
    QStringList lines;
    for (const Record& r : recording.records)
        lines << powercut::describe(r);
    return lines.join(QLatin1Char('\n'));
}

// Run only under the recording library: two durable saves of one file, one scratch save.
TEST(RecordedSaves, DISABLED_Child) {
    // The DISABLED_ prefix keeps this out of ordinary runs; the test below asks for it by name,
    // and the folder to write in comes from the environment.
    const QString root = qEnvironmentVariable("VT_POWERCUT_ROOT") + QLatin1Char('/');
    // The first save creates the file, the second replaces it, so both kinds of rename are
    // recorded.
    for (const char* bytes : {"first", "second, longer"}) {
        ASSERT_TRUE(platform::saveFile(root + QStringLiteral("d/a.rkd"), bytes));
        // Marks the moment the save has returned success, which is the limit by which the folder's
        // sync must have happened.
        powercut::markDone(QStringLiteral("saved"));
    }
    // Comes last and without a mark: its rename has another target, which ends the loop over the
    // durable saves below.
    ASSERT_TRUE(platform::saveFile(root + QStringLiteral("d/scratch"), "x", nullptr, platform::Durability::Unsynced));
}

TEST(RecordedCalls, ADurableSaveSyncsItsFileBeforeTheRenameAndItsFolderBeforeReportingIt) {
    TestFolder folder;
    const QString root = folder.file(QStringLiteral("disk"));
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/d")));
    const Recording recording = powercut::recordChildTest(root, QStringLiteral("RecordedSaves.DISABLED_Child"),
                                                          QProcessEnvironment::systemEnvironment());
    ASSERT_TRUE(recording.error.isEmpty()) << recording.error.toStdString() << recording.output.toStdString();
    // Checked first, because conclusions drawn from the records are worth nothing if they do not
    // rebuild the disk the run left.
    EXPECT_EQ(replayedWhole(recording), recording.after) << callsOf(recording).toStdString();

    const std::vector<Record>& calls = recording.records;
    int saves = 0;
    // Goes from rename to rename and stops at the first whose target is not d/a.rkd.
    for (int rename = findFrom(calls, 0, [](const Record& r) { return r.operation == Operation::Rename; });
         rename >= 0 && calls[std::size_t(rename)].other == QLatin1String("d/a.rkd");
         rename = findFrom(calls, rename + 1, [](const Record& r) { return r.operation == Operation::Rename; })) {
        ++saves;
        const QString temporary = calls[std::size_t(rename)].path;
        const int created =
            lastOf(calls, [&](const Record& r) { return r.operation == Operation::Open && r.path == temporary; });
        const int reported = findFrom(calls, rename, [](const Record& r) { return r.operation == Operation::Mark; });
        // The bytes must be synced after the temporary is opened and before it takes the final
        // name; otherwise a cut could leave that name on an empty file.
        EXPECT_TRUE(syncedBetween(calls, created, rename, temporary)) << callsOf(recording).toStdString();
        // Without the folder's sync before the mark, a cut could bring the old file back after the
        // save was reported done.
        EXPECT_TRUE(syncedBetween(calls, rename, reported, QStringLiteral("d"))) << callsOf(recording).toStdString();
    }
    // Had the loop found no rename, the checks inside it would never have run and the test would
    // pass on nothing.
    EXPECT_EQ(saves, 2) << callsOf(recording).toStdString();
}

TEST(RecordedCalls, ARestoreSyncsItsFoldersBetweenItsLastRenameAndItsFirstRemoval) {
    TestFolder folder;
    const QString root = folder.file(QStringLiteral("disk"));
    QString error;
    // The disk starts with a different school from the one in the backup, so the comparison of
    // files after the run can tell a restored tree from an untouched one.
    ASSERT_TRUE(powercut::writeTree(powercut::schoolTree(1, 3), root, &error)) << error.toStdString();
    const QString backup = folder.file(QStringLiteral("nuovo.vtb"));
    // The backup is made before the recording starts and outside its root, so the records hold the
    // restore alone.
    ASSERT_TRUE(
        powercut::writeBackupOf(powercut::schoolTree(2, 4), folder.file(QStringLiteral("nuovo")), backup, &error))
        << error.toStdString();
    const Recording recording =
        powercut::recordRun(root, QStringLiteral(VT_BACKUP_TOOL),
                            {QStringLiteral("restore"), QStringLiteral("--yes"), backup,
                             root + QStringLiteral("/Allievi"), root + QStringLiteral("/Schede")});
    ASSERT_TRUE(recording.error.isEmpty()) << recording.error.toStdString() << recording.output.toStdString();
    EXPECT_EQ(replayedWhole(recording), recording.after) << callsOf(recording).toStdString();
    EXPECT_EQ(recording.after.files, powercut::schoolTree(2, 4).files);

    const std::vector<Record>& calls = recording.records;
    const int lastRename = lastOf(calls, [](const Record& r) { return r.operation == Operation::Rename; });
    const int firstRemoval =
        findFrom(calls, lastRename, [](const Record& r) { return r.operation == Operation::Unlink; });
    ASSERT_GE(lastRename, 0);
    // Also fails when no removal was found, since -1 is below any rename's index.
    ASSERT_GT(firstRemoval, lastRename) << callsOf(recording).toStdString();
    // Each folder needs its own sync here: an unlink that reached the disk ahead of the renames
    // could leave neither the old files nor the new ones after a cut.
    for (const QString& synced : {QStringLiteral("Allievi"), QStringLiteral("Schede")})
        EXPECT_TRUE(syncedBetween(calls, lastRename, firstRemoval, synced)) << synced.toStdString() << "\n"
                                                                            << callsOf(recording).toStdString();
}

} // namespace

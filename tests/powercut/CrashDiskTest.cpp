// The replayer's rules for what a power cut keeps, on calls written by hand.
#include "disk/CrashDisk.h"

#include <fcntl.h>
#include <linux/fs.h>

#include <gtest/gtest.h>

namespace {

using powercut::CrashDisk;
using powercut::FileTree;
using powercut::Loss;
using powercut::Operation;
using powercut::Record;

Record call(Operation operation, int fd, const QString& path = {}, const QString& other = {},
            const QByteArray& data = {}, int flags = 0) {
    Record r;
    r.operation = operation;
    r.fd = fd;
    r.path = path;
    r.other = other;
    r.data = data;
    r.flags = flags;
    return r;
}

// A save as the program makes it: a temporary written, synced, renamed over the file, the folder
// synced; `skip` leaves out the file's sync (Sync), the folder's (Unlink) or both (SyncAll).
std::vector<Record> save(const QString& file, const QByteArray& bytes, Operation skip = Operation::Mark) {
    const QString temporary = file + QStringLiteral(".tmp001");
    std::vector<Record> calls{call(Operation::Open, 5, temporary, {}, {}, O_CREAT | O_EXCL | O_WRONLY),
                              call(Operation::Write, 5, {}, {}, bytes)};
    if (skip != Operation::Sync && skip != Operation::SyncAll)
        calls.push_back(call(Operation::Sync, 5));
    calls.push_back(call(Operation::Close, 5));
    calls.push_back(call(Operation::Rename, -1, temporary, file));
    if (skip != Operation::Unlink && skip != Operation::SyncAll) { // the folder's sync
        calls.push_back(call(Operation::Open, 6, QStringLiteral("d"), {}, {}, O_DIRECTORY));
        calls.push_back(call(Operation::Sync, 6));
        calls.push_back(call(Operation::Close, 6));
    }
    return calls;
}

class CrashDiskTest : public testing::Test {
protected:
    CrashDiskTest() {
        start.folders << QStringLiteral("d");
        start.files.insert(QStringLiteral("d/a"), "old");
    }
    FileTree start;
};

TEST_F(CrashDiskTest, ASavedFileIsTheOldOrTheNewWholeAfterEveryCutAndLoss) {
    const std::vector<Record> calls = save(QStringLiteral("d/a"), "new bytes");
    CrashDisk disk(start);
    for (std::size_t cut = 0; cut <= calls.size(); ++cut) {
        if (cut > 0) {
            ASSERT_TRUE(disk.apply(calls[cut - 1])) << disk.error().toStdString();
        }
        for (Loss loss : {Loss::Everything, Loss::Nothing, Loss::DataOnly, Loss::Some})
            for (quint32 seed = 0; seed < 20; ++seed) {
                const QByteArray a = disk.crashState(loss, seed).files.value(QStringLiteral("d/a"));
                EXPECT_TRUE(a == "old" || a == "new bytes") << cut << " " << int(loss) << " " << a.constData();
            }
        // Once the folder was synced, nothing brings the old file back.
        if (cut == calls.size()) {
            EXPECT_EQ(disk.crashState(Loss::Everything).files.value(QStringLiteral("d/a")), "new bytes");
        }
    }
}

TEST_F(CrashDiskTest, ASaveWithoutItsSyncsCanLoseOrEmptyTheFile) {
    struct Case {
        Operation skipped;
        Loss loss;
        QByteArray left;
    };
    // Without the file's sync the new name can come with no bytes, even before the folder's sync
    // when the names reach the disk first; without the folder's sync the old file comes back
    // after the save was reported done.
    for (const Case& c : {Case{Operation::Sync, Loss::DataOnly, ""}, Case{Operation::SyncAll, Loss::DataOnly, ""},
                          Case{Operation::Unlink, Loss::Everything, "old"}}) {
        CrashDisk disk(start);
        for (const Record& r : save(QStringLiteral("d/a"), "new bytes", c.skipped))
            ASSERT_TRUE(disk.apply(r)) << disk.error().toStdString();
        EXPECT_EQ(disk.crashState(c.loss).files.value(QStringLiteral("d/a")), c.left);
        EXPECT_EQ(disk.crashState(Loss::Nothing).files.value(QStringLiteral("d/a")), "new bytes");
    }
}

TEST_F(CrashDiskTest, UnsyncedWritesMayBeCutAnywhereAndSyncfsKeepsEverything) {
    CrashDisk disk(start);
    for (const Record& r : {call(Operation::Open, 3, QStringLiteral("d/b"), {}, {}, O_CREAT | O_WRONLY),
                            call(Operation::Write, 3, {}, {}, "0123456789")})
        ASSERT_TRUE(disk.apply(r));
    QSet<QByteArray> seen;
    for (quint32 seed = 0; seed < 200; ++seed) {
        const FileTree state = disk.crashState(Loss::Some, seed);
        if (state.files.contains(QStringLiteral("d/b")))
            seen.insert(state.files.value(QStringLiteral("d/b")));
    }
    EXPECT_TRUE(seen.contains("") && seen.contains("0123456789") && seen.contains("01234")) << seen.size();
    for (const QByteArray& bytes : seen)
        EXPECT_TRUE(QByteArray("0123456789").startsWith(bytes)) << bytes.constData();
    EXPECT_FALSE(disk.crashState(Loss::Everything).files.contains(QStringLiteral("d/b")));

    ASSERT_TRUE(disk.apply(call(Operation::SyncAll, -1)));
    EXPECT_EQ(disk.crashState(Loss::Everything).files.value(QStringLiteral("d/b")), "0123456789");
}

TEST_F(CrashDiskTest, FoldersMovedAndExchangedFollowTheirOwnSyncs) {
    CrashDisk disk(start);
    for (const Record& r :
         {call(Operation::MakeFolder, -1, QStringLiteral("e")),
          call(Operation::Open, 3, QStringLiteral("e/c"), {}, {}, O_CREAT | O_WRONLY),
          call(Operation::Write, 3, {}, {}, "c"), call(Operation::Sync, 3),
          call(Operation::Open, 4, QStringLiteral("e"), {}, {}, O_DIRECTORY), call(Operation::Sync, 4),
          call(Operation::Rename, -1, QStringLiteral("e"), QStringLiteral("d"), {}, RENAME_EXCHANGE)})
        ASSERT_TRUE(disk.apply(r)) << disk.error().toStdString();
    // The root never synced: the new folder is not there at all.
    EXPECT_EQ(disk.crashState(Loss::Everything).folders, QStringList{QStringLiteral("d")});
    const FileTree now = disk.crashState(Loss::Nothing);
    EXPECT_EQ(now.files.value(QStringLiteral("d/c")), "c");
    EXPECT_EQ(now.files.value(QStringLiteral("e/a")), "old");
    ASSERT_FALSE(disk.apply(call(Operation::Unlink, -1, QStringLiteral("d/missing"))));
    EXPECT_TRUE(disk.error().contains(QStringLiteral("no such name")));
}

} // namespace

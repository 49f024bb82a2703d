#include "backup/BackupTree.h"

#include "backup/RestoreJournal.h"
#include "platform/SaveFile.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using Found = RestoreJournal::Found;
using Staged = Found::Staged;
using Way = RestoreJournal::Way;

// existed, target, targetIsNew, staged, aside
Found found(bool existed, bool target, bool targetIsNew, Staged staged, bool aside) {
    Found f;
    f.existed = existed;
    f.target = target;
    f.targetIsNew = targetIsNew;
    f.staged = staged;
    f.aside = aside;
    return f;
}

// Each state a file of a restore passes through, as a cut leaves it.
const Found kNotYetMoved = found(true, true, false, Staged::Whole, false);
const Found kMovedAside = found(true, false, false, Staged::Whole, true);
const Found kInPlace = found(true, true, true, Staged::Absent, true);
const Found kAsideDropped = found(true, true, true, Staged::Absent, false);
const Found kAddedNotYet = found(false, false, false, Staged::Whole, false);
const Found kAddedInPlace = found(false, true, true, Staged::Absent, false);
// What no cut leaves: a staged file gone or torn.
const Found kStagedLost = found(true, true, false, Staged::Absent, false);
const Found kStagedTorn = found(true, true, false, Staged::Wrong, false);
const Found kStagedTornOldAside = found(true, false, false, Staged::Wrong, true);

} // namespace

TEST(RestoreJournal, AHalfDoneRestoreGoesForwardWhileEveryNewFileIsThereElseBackElseNowhere) {
    struct Case {
        const char* what;
        bool goingBack;
        QList<Found> files;
        Way way;
    };
    const Case cases[] = {
        {"recorded, nothing moved yet", false, {kNotYetMoved, kNotYetMoved, kAddedNotYet}, Way::Forward},
        {"cut between the two renames of a file", false, {kInPlace, kMovedAside, kNotYetMoved}, Way::Forward},
        {"all in place, old files being dropped", false, {kAsideDropped, kInPlace, kAddedInPlace}, Way::Forward},
        {"a staged file torn, nothing moved", false, {kNotYetMoved, kStagedTorn}, Way::Back},
        {"a staged file torn, some in place", false, {kInPlace, kAddedInPlace, kStagedTornOldAside}, Way::Back},
        {"a staged file lost after others were placed", false, {kInPlace, kMovedAside, kStagedLost}, Way::Stuck},
        {"an old file dropped and a new one torn", false, {kAsideDropped, kStagedTorn}, Way::Stuck},
        {"already going back, files as left", true, {kNotYetMoved, kAsideDropped, kAddedNotYet}, Way::Back},
        {"no files", false, {}, Way::Forward},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RestoreJournal::decide(c.goingBack, c.files), c.way) << c.what;
}

namespace {

struct JournalTree : BackupTree {
    QList<RestoreJournal::File> files;
    QMap<QString, QByteArray> oldTree;
    QMap<QString, QByteArray> newTree;

    // Archives 0001 (replaced) and 0002 (added), and the list (replaced), staged and recorded as
    // a restore records them.
    JournalTree() {
        put(stu + "Allievi.rec", "elenco vecchio");
        put(all + "NQA0001.RKD", "archivio vecchio");
        put(all + "NQA0003.RKD", "non nel backup");
        oldTree = snapshot();
        const QList<std::tuple<BackupFolder, QString, QByteArray>> restored = {
            {BackupFolder::Archives, "NQA0001.RKD", "archivio nuovo, più lungo"},
            {BackupFolder::Archives, "NQA0002.RKD", "archivio aggiunto"},
            {BackupFolder::Students, "Allievi.rec", "elenco nuovo"}};
        RestoreJournal journal(stu, all);
        newTree = oldTree;
        for (const auto& [folder, name, bytes] : restored) {
            RestoreJournal::File f{folder, name, false, quint64(bytes.size())};
            const QString path = journal.pathOf(f);
            f.existed = QFileInfo::exists(path);
            put(RestoreJournal::stagedName(path), bytes);
            newTree.insert(path, bytes);
            files.append(f);
        }
        EXPECT_TRUE(journal.record(files)) << qPrintable(journal.errorString());
    }
    QMap<QString, QByteArray> data() const { return snapshotWithout(RestoreJournal::fileName(stu)); }
    QMap<QString, QByteArray> snapshotWithout(const QString& path) const {
        QMap<QString, QByteArray> files = snapshot();
        files.remove(path);
        return files;
    }
    void rename(const QString& from, const QString& to) const {
        ASSERT_EQ(::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()), 0);
    }
};

} // namespace

// The start finds the restore cut at each step of its placing: a mixed tree becomes the new one
// whole, and one whose new file went bad becomes the old one whole, with no file of the restore left.
TEST(RestoreJournal, TheStartFinishesARestoreCutWhilePlacingOrUndoesItWhenANewFileIsBad) {
    for (int step = 0; step <= 6; ++step) {
        SCOPED_TRACE(step);
        JournalTree tree;
        const QString a1 = tree.all + "NQA0001.RKD";
        switch (step) {
        case 1: // 0001 moved aside
            tree.rename(a1, RestoreJournal::asideName(a1));
            break;
        case 2: // 0001 and 0002 in place
            tree.rename(a1, RestoreJournal::asideName(a1));
            tree.rename(RestoreJournal::stagedName(a1), a1);
            tree.rename(RestoreJournal::stagedName(tree.all + "NQA0002.RKD"), tree.all + "NQA0002.RKD");
            break;
        case 3: { // all placed, old 0001 dropped
            RestoreJournal journal(tree.stu, tree.all);
            ASSERT_TRUE(journal.load());
            ASSERT_TRUE(journal.forward());
            QFile::remove(RestoreJournal::asideName(a1));
            break;
        }
        case 4: // the list's new file torn before anything moved
            BackupTree::put(RestoreJournal::stagedName(tree.stu + "Allievi.rec"), "elenco");
            break;
        case 5: // the same, with 0001 and 0002 in place
            tree.rename(a1, RestoreJournal::asideName(a1));
            tree.rename(RestoreJournal::stagedName(a1), a1);
            tree.rename(RestoreJournal::stagedName(tree.all + "NQA0002.RKD"), tree.all + "NQA0002.RKD");
            BackupTree::put(RestoreJournal::stagedName(tree.stu + "Allievi.rec"), "elenco");
            break;
        case 6: { // as 5, going back, cut right after 0001 was put back
            tree.rename(a1, RestoreJournal::asideName(a1));
            tree.rename(RestoreJournal::stagedName(a1), a1);
            tree.rename(RestoreJournal::stagedName(tree.all + "NQA0002.RKD"), tree.all + "NQA0002.RKD");
            BackupTree::put(RestoreJournal::stagedName(tree.stu + "Allievi.rec"), "elenco");
            const QString journal = RestoreJournal::fileName(tree.stu);
            BackupTree::put(journal, BackupTree::get(journal).replace("\nforward\n", "\nback\n"));
            tree.rename(RestoreJournal::asideName(a1), a1);
            break;
        }
        default:
            break;
        }
        const bool bad = step >= 4;
        ASSERT_TRUE(interruptedRestoreLeft(tree.stu, tree.all));
        const RestoreRecovery recovery = finishInterruptedRestore(tree.stu, tree.all);
        EXPECT_EQ(recovery.outcome, bad ? RestoreRecovery::Outcome::Undone : RestoreRecovery::Outcome::Finished)
            << qPrintable(recovery.error);
        EXPECT_EQ(recovery.files, 3);
        EXPECT_EQ(tree.snapshot(), bad ? tree.oldTree : tree.newTree);
        EXPECT_FALSE(interruptedRestoreLeft(tree.stu, tree.all));
        EXPECT_FALSE(recovery.logLine().isEmpty());
        EXPECT_FALSE(recovery.notice().isEmpty());
    }
}

// Cut before its journal: only staged files, which go; the sweep of interrupted saves never takes
// a restore's files, which are the journal's to keep or drop.
TEST(RestoreJournal, StagedFilesWithNoJournalGoAndTheSavesSweepLeavesARestoresFilesAlone) {
    BackupTree tree;
    BackupTree::put(tree.all + "NQA0001.RKD", "archivio");
    const QString staged = RestoreJournal::stagedName(tree.all + "NQA0001.RKD");
    const QString aside = RestoreJournal::asideName(tree.all + "NQA0002.RKD");
    BackupTree::put(staged, "archivio a metà");
    BackupTree::put(aside, "archivio vecchio");
    for (const QString& name : {staged, aside}) {
        QFile file(name);
        file.open(QIODevice::ReadWrite);
        file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
    }
    EXPECT_EQ(platform::removeStaleTemporaries(tree.all, {"*.rkd"}, 60, RestoreJournal::leftoverSuffixes()),
              QStringList());
    const RestoreRecovery recovery = finishInterruptedRestore(tree.stu, tree.all);
    EXPECT_EQ(recovery.outcome, RestoreRecovery::Outcome::LeftoversRemoved);
    EXPECT_EQ(tree.snapshot(), (QMap<QString, QByteArray>{{tree.all + "NQA0001.RKD", "archivio"}}));
}

// A journal that is none of ours (planted, or naming files a backup never holds) moves nothing.
TEST(RestoreJournal, AJournalNotOfARestoreIsRefusedAndNothingMoves) {
    for (const QByteArray& planted :
         {QByteArray("vantorigo restore 1\nforward\nA 1 3 ../fuori.RKD\n"),
          QByteArray("vantorigo restore 1\nforward\nA 1 3 Allievi.rec\n"), QByteArray("altro\n"),
          QByteArray("vantorigo restore 1\nforward\nS 1 x Allievi.rec\n")}) {
        BackupTree tree;
        BackupTree::put(tree.stu + "Allievi.rec", "elenco");
        BackupTree::put(RestoreJournal::stagedName(tree.stu + "Allievi.rec"), "xyz");
        BackupTree::put(RestoreJournal::fileName(tree.stu), planted);
        const QMap<QString, QByteArray> before = tree.snapshot();
        const RestoreRecovery recovery = finishInterruptedRestore(tree.stu, tree.all);
        EXPECT_EQ(recovery.outcome, RestoreRecovery::Outcome::Failed) << planted.constData();
        EXPECT_EQ(tree.snapshot(), before);
        EXPECT_EQ(recovery.notice().size(), 3);
    }
}

// A target spelt otherwise in its folder (copied from another system) is found again under its own
// spelling once it has been moved aside.
TEST(RestoreJournal, ATargetSpeltInLowerCaseIsFinishedUnderItsOwnName) {
    BackupTree tree;
    const QString target = tree.all + "nqa0001.rkd";
    BackupTree::put(target, "vecchio");
    BackupTree::put(RestoreJournal::stagedName(target), "nuovo");
    RestoreJournal journal(tree.stu, tree.all);
    ASSERT_TRUE(journal.record({{BackupFolder::Archives, "nqa0001.rkd", true, 5}}));
    ASSERT_EQ(::rename(QFile::encodeName(target).constData(),
                       QFile::encodeName(RestoreJournal::asideName(target)).constData()),
              0);
    EXPECT_EQ(finishInterruptedRestore(tree.stu, tree.all).outcome, RestoreRecovery::Outcome::Finished);
    EXPECT_EQ(tree.snapshot(), (QMap<QString, QByteArray>{{target, "nuovo"}}));
}

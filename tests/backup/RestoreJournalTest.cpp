#include "backup/BackupTree.h"

#include "CutAfterRename.h"

#include "backup/RestoreJournal.h"
#include "platform/SaveFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace {

using Found = RestoreJournal::Found;
using Entry = RestoreJournal::Entry;
using Way = RestoreJournal::Way;

// What is under the target's, the staged and the aside name.
Found found(bool existed, Entry target, Entry staged, Entry aside) {
    Found f;
    f.existed = existed;
    f.target = target;
    f.staged = staged;
    f.aside = aside;
    return f;
}

// Each state a file of a restore passes through, as a cut leaves it.
const Found kNotYetMoved = found(true, Entry::Old, Entry::New, Entry::Absent);
const Found kMovedAside = found(true, Entry::Absent, Entry::New, Entry::Old);
const Found kInPlace = found(true, Entry::New, Entry::Absent, Entry::Old);
const Found kAsideDropped = found(true, Entry::New, Entry::Absent, Entry::Absent);
const Found kAddedNotYet = found(false, Entry::Absent, Entry::New, Entry::Absent);
const Found kAddedInPlace = found(false, Entry::New, Entry::Absent, Entry::Absent);
// What no cut leaves: a staged file gone or torn, a file saved since, a link put aside.
const Found kStagedLost = found(true, Entry::Old, Entry::Absent, Entry::Absent);
const Found kStagedTorn = found(true, Entry::Old, Entry::Other, Entry::Absent);
const Found kStagedTornOldAside = found(true, Entry::Absent, Entry::Other, Entry::Old);
const Found kSavedSince = found(true, Entry::Other, Entry::New, Entry::Absent);
const Found kAddedOverAFile = found(false, Entry::Other, Entry::Absent, Entry::Absent);
const Found kAsideNotTheOldFile = found(true, Entry::New, Entry::Absent, Entry::Other);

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
        {"a staged file lost, its old file still in place", false, {kInPlace, kMovedAside, kStagedLost}, Way::Back},
        {"an old file dropped and a new one torn", false, {kAsideDropped, kStagedTorn}, Way::Stuck},
        {"already going back, files as left", true, {kNotYetMoved, kAsideDropped, kAddedNotYet}, Way::Back},
        {"no files", false, {}, Way::Forward},
        {"a file saved since under a target's name", false, {kNotYetMoved, kSavedSince}, Way::Stuck},
        {"an added file's name holding another file", false, {kAddedOverAFile}, Way::Stuck},
        {"an aside that is not the old file", false, {kInPlace, kAsideNotTheOldFile}, Way::Stuck},
        {"going back over a file not the restore's", true, {kMovedAside, kSavedSince}, Way::Stuck},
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
        // Both lines for the teacher, then the technical one a box keeps hidden.
        ASSERT_EQ(recovery.notice().size(), 3);
        EXPECT_TRUE(recovery.notice()[1].startsWith("gli archivi degli allievi sono quelli"));
        EXPECT_TRUE(recovery.notice()[2].startsWith("RestoreJournal - "));
    }
}

// An undo cut right after its first old file moved back, the new one still staged (so that every
// new file is still somewhere and the restore could as well go forward), goes on back at the next
// start: the journal said so before that first move.
TEST(RestoreJournal, AnUndoCutShortAndStartedAgainStillEndsUndone) {
    JournalTree tree;
    const QString a1 = tree.all + "NQA0001.RKD";
    tree.rename(a1, RestoreJournal::asideName(a1)); // the restore was cut between 0001's two renames
    const pid_t undo = fork();
    if (undo == 0) {
        RestoreJournal journal(tree.stu, tree.all);
        cutAfterRenaming(RestoreJournal::asideName("").toLatin1());
        _exit(journal.load() && journal.back() ? 1 : 2); // not cut
    }
    int status = -1;
    ASSERT_EQ(waitpid(undo, &status, 0), undo);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the undo was not cut: " << status;
    ASSERT_EQ(BackupTree::get(a1), "archivio vecchio");
    ASSERT_TRUE(QFileInfo::exists(RestoreJournal::stagedName(a1)));
    EXPECT_TRUE(BackupTree::get(RestoreJournal::fileName(tree.stu)).contains("\nback\n"));

    const RestoreRecovery recovery = finishInterruptedRestore(tree.stu, tree.all);

    EXPECT_EQ(recovery.outcome, RestoreRecovery::Outcome::Undone) << qPrintable(recovery.error);
    EXPECT_EQ(tree.snapshot(), tree.oldTree);
}

// Cut before its journal: only staged files, which go. An old file moved aside with no journal
// naming it stays, as it may be a student's only copy; the sweep of interrupted saves never takes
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
    EXPECT_EQ(tree.snapshot(),
              (QMap<QString, QByteArray>{{tree.all + "NQA0001.RKD", "archivio"}, {aside, "archivio vecchio"}}));
    EXPECT_FALSE(interruptedRestoreLeft(tree.stu, tree.all));
}

// A journal that is none of ours (planted, or naming files a backup never holds) moves nothing.
TEST(RestoreJournal, AJournalNotOfARestoreIsRefusedAndNothingMoves) {
    for (const QByteArray& planted :
         {QByteArray("vantorigo restore 2\nforward\nA 1 3 0 0 0 ../fuori.RKD\n"),
          QByteArray("vantorigo restore 2\nforward\nA 1 3 0 0 0 Allievi.rec\n"), QByteArray("altro\n"),
          QByteArray("vantorigo restore 2\nforward\nS 1 x 0 0 0 Allievi.rec\n"),
          // A journal that names no file's identity cannot tell the restore's files from others.
          QByteArray("vantorigo restore 1\nforward\nS 0 99 Allievi.rec\n")}) {
        BackupTree tree;
        BackupTree::put(tree.stu + "Allievi.rec", "elenco");
        BackupTree::put(RestoreJournal::stagedName(tree.stu + "Allievi.rec"), "xyz");
        BackupTree::put(RestoreJournal::fileName(tree.stu), planted);
        const QMap<QString, QByteArray> before = tree.snapshot();
        const RestoreRecovery recovery = finishInterruptedRestore(tree.stu, tree.all);
        EXPECT_EQ(recovery.outcome, RestoreRecovery::Outcome::Failed) << planted.constData();
        EXPECT_EQ(tree.snapshot(), before);
        EXPECT_EQ(recovery.notice().size(), 5);
        EXPECT_TRUE(recovery.notice()[3].contains("abandon")) << qPrintable(recovery.notice()[3]);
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

namespace {

void setModified(const QString& path, qint64 ns) {
    const struct timespec times[2] = {{0, UTIME_OMIT}, {time_t(ns / 1000000000), long(ns % 1000000000)}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
}

qint64 modified(const QString& path) {
    struct stat info {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    return qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}

} // namespace

// A journal line naming a file outside its own folder (an archive's name in the students folder, a
// path climbing out of the archives folder) is refused, though its file stands staged whole and
// every other line could be finished: the journal is none of ours and nothing moves.
TEST(RestoreJournal, ALineNamingAFileOutsideItsOwnFolderStopsTheWholeJournal) {
    // Both lines lead to the same staged file, beside the students list.
    for (const QByteArray& line :
         {QByteArray("S 0 %1 %2 0 0 NQA0005.RKD"), QByteArray("A 0 %1 %2 0 0 ../Allievi/NQA0005.RKD")}) {
        SCOPED_TRACE(line.constData());
        JournalTree tree;
        const QString staged = RestoreJournal::stagedName(tree.stu + "NQA0005.RKD");
        const QByteArray bytes = "archivio fuori posto";
        BackupTree::put(staged, bytes);
        const QString journal = RestoreJournal::fileName(tree.stu);
        BackupTree::put(journal, BackupTree::get(journal) +
                                     QString::fromLatin1(line).arg(bytes.size()).arg(modified(staged)).toLatin1() +
                                     '\n');
        const QMap<QString, QByteArray> before = tree.snapshot();

        const RestoreRecovery recovery = finishInterruptedRestore(tree.stu, tree.all);

        EXPECT_EQ(recovery.outcome, RestoreRecovery::Outcome::Failed);
        EXPECT_TRUE(recovery.error.contains("voce non valida")) << qPrintable(recovery.error);
        EXPECT_EQ(tree.snapshot(), before);
    }
}

// A journal whose files are not, or no longer, the restore's own (planted by hand, copied with a
// folder, or outlived by the files it names) moves and removes nothing but the restore's own
// files: whatever else stands under a name is left as it is, and the restore is reported as one
// that cannot be finished, with the way to give it up.
TEST(RestoreJournal, NothingButTheRestoresOwnFilesIsEverMovedOrRemoved) {
    struct Case {
        const char* what;
        std::function<void(JournalTree&)> plant;
        RestoreRecovery::Outcome outcome;
    };
    using Outcome = RestoreRecovery::Outcome;
    const QString outsideName = QStringLiteral("fuori.RKD");
    const Case cases[] = {
        {"a journal written by hand saying the list and 0003's archive were added",
         [](JournalTree& t) {
             for (const QString& staged : QDir(t.all).entryList({"*.vtbrst"}) + QStringList{})
                 QFile::remove(t.all + staged);
             QFile::remove(RestoreJournal::stagedName(t.stu + "Allievi.rec"));
             BackupTree::put(RestoreJournal::fileName(t.stu),
                             "vantorigo restore 2\nforward\nS 0 14 0 0 0 Allievi.rec\nA 0 16 0 0 0 NQA0003.RKD\n");
         },
         Outcome::Failed},
        {"0001 saved again since the journal",
         [](JournalTree& t) { BackupTree::put(t.all + "NQA0001.RKD", "archivio salvato dopo"); }, Outcome::Failed},
        {"an aside that is a link over the real archive",
         [](JournalTree& t) {
             ASSERT_EQ(::symlink(QFile::encodeName(t.all + "NQA0003.RKD").constData(),
                                 QFile::encodeName(RestoreJournal::asideName(t.all + "NQA0001.RKD")).constData()),
                       0);
         },
         Outcome::Failed},
        {"a staged file that is a hard link to a file outside the tree, identical in all else",
         [&](JournalTree& t) {
             const QString staged = RestoreJournal::stagedName(t.all + "NQA0002.RKD");
             const QString outside = t.dir.path() + "/" + outsideName;
             const qint64 time = modified(staged);
             BackupTree::put(outside, BackupTree::get(staged));
             setModified(outside, time);
             QFile::remove(staged);
             ASSERT_EQ(::link(QFile::encodeName(outside).constData(), QFile::encodeName(staged).constData()), 0);
         },
         Outcome::Undone},
        {"0001 gone under all its names",
         [](JournalTree& t) {
             QFile::remove(t.all + "NQA0001.RKD");
             QFile::remove(RestoreJournal::stagedName(t.all + "NQA0001.RKD"));
         },
         Outcome::Failed},
        {"a journal that is itself a link",
         [](JournalTree& t) {
             const QString journal = RestoreJournal::fileName(t.stu);
             const QString elsewhere = t.dir.path() + "/journal";
             ASSERT_TRUE(QFile::rename(journal, elsewhere));
             ASSERT_EQ(::symlink(QFile::encodeName(elsewhere).constData(), QFile::encodeName(journal).constData()), 0);
         },
         Outcome::Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JournalTree tree;
        c.plant(tree);
        const QString outside = tree.dir.path() + "/" + outsideName;
        const QByteArray outsideBefore = BackupTree::get(outside);
        const QMap<QString, QByteArray> before = tree.snapshot();
        const RestoreRecovery recovery = finishInterruptedRestore(tree.stu, tree.all);
        EXPECT_EQ(recovery.outcome, c.outcome) << qPrintable(recovery.error);
        EXPECT_EQ(BackupTree::get(outside), outsideBefore);
        if (c.outcome == Outcome::Failed) {
            EXPECT_EQ(tree.snapshot(), before);
            EXPECT_TRUE(recovery.notice().join('\n').contains(" abandon \"" + tree.stu + "\" \"" + tree.all + "\""))
                << qPrintable(recovery.notice().join('\n'));
            EXPECT_TRUE(recovery.logLine().contains("abandon"));
        } else {
            // Back to the old files; the link was neither put in place nor removed.
            QMap<QString, QByteArray> expected = tree.oldTree;
            const QString link = RestoreJournal::stagedName(tree.all + "NQA0002.RKD");
            expected.insert(link, BackupTree::get(link));
            EXPECT_EQ(tree.snapshot(), expected);
        }
    }
}

// A restore that cannot be finished blocks every new one until it is given up; giving it up moves
// the journal alone out of the way, and every file stays as it was.
TEST(RestoreJournal, GivingUpARestoreThatCannotBeFinishedKeepsEveryFile) {
    JournalTree tree;
    const QString a1 = tree.all + "NQA0001.RKD";
    ASSERT_EQ(::rename(QFile::encodeName(a1).constData(), QFile::encodeName(RestoreJournal::asideName(a1)).constData()),
              0);
    QFile::remove(RestoreJournal::stagedName(a1));
    // The list gone under all its names: neither way can be taken.
    QFile::remove(tree.stu + "Allievi.rec");
    QFile::remove(RestoreJournal::stagedName(tree.stu + "Allievi.rec"));
    ASSERT_EQ(finishInterruptedRestore(tree.stu, tree.all).outcome, RestoreRecovery::Outcome::Failed);

    // The journal and the old file it had put aside move, as they are, out of the way.
    const QMap<QString, QByteArray> before = tree.snapshot();
    RestoreJournal journal(tree.stu, tree.all);
    const QStringList kept = journal.abandon();
    ASSERT_EQ(kept.size(), 2) << qPrintable(journal.errorString());
    EXPECT_TRUE(kept[0].startsWith(tree.stu + "Ripristino abbandonato ")) << qPrintable(kept[0]);
    QMap<QString, QByteArray> expected = before;
    expected.insert(kept[0] + "Ripristino.vt-journal", expected.take(RestoreJournal::fileName(tree.stu)));
    expected.insert(kept[1] + "NQA0001.RKD.vtbold", expected.take(RestoreJournal::asideName(a1)));
    EXPECT_EQ(tree.snapshot(), expected);

    // What is left is no restore to finish: its staged files go.
    EXPECT_EQ(finishInterruptedRestore(tree.stu, tree.all).outcome, RestoreRecovery::Outcome::LeftoversRemoved);
    EXPECT_FALSE(interruptedRestoreLeft(tree.stu, tree.all));
    EXPECT_TRUE(RestoreJournal(tree.stu, tree.all).abandon().isEmpty());
}

// A student's edit killed with SIGKILL at random moments of its writing, and again inside its
// commit phase, then the data tree started again as the program starts it: every time the list,
// its copies and the student's archive are all the old ones or all the new ones.

#include "core/Globals.h"
#include "core/InstallPaths.h"
#include "startup/StartupSweep.h"
#include "students/StudentFilesChange.h"
#include "support/DataTreeSnapshot.h"
#include "support/FakeStudentArchiveService.h"
#include "support/FileEvents.h"
#include "support/KillRounds.h"
#include "support/TestEnvironment.h"
#include "support/ThreeStudentsList.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <memory>
#include <thread>
#include <unistd.h>

namespace {

using datatree::kFolders;
using datatree::read;
using datatree::Tree;
using datatree::write;
const QStringList kEdit = {QStringLiteral("--nome"),   QStringLiteral("Paolo"),         QStringLiteral("--scadenza"),
                           QStringLiteral("01/09/26"), QStringLiteral("--lingua-quiz"), QStringLiteral("1")};

QProcess* startEdit(const QString& root) {
    auto* process = new QProcess;
    process->start(QStringLiteral(VT_STUDENTS_TOOL),
                   QStringList{QStringLiteral("edit"), root, QStringLiteral("2")} + kEdit);
    process->waitForStarted(60000);
    return process;
}

class StudentEditKillTest : public testing::Test {
protected:
    StudentEditKillTest() {
        ResetGlobalsForTesting();
        root = tmp.path() + QStringLiteral("dati/");
        installPaths().PathStu = root + QStringLiteral("Allievi/");
        installPaths().PathAll = root + QStringLiteral("Schede/");
        write(root, {{QStringLiteral("Allievi/Allievi.rec"), threeStudentsList()}});
        // Large enough that its writing takes a while.
        EXPECT_TRUE(FakeStudentArchiveService::writeArchive(root + QStringLiteral("Schede/NQA0002.RKD"), 4000));
        EXPECT_TRUE(FakeStudentArchiveService::writeHistory(root + QStringLiteral("Schede/STS0002.RKD"), {2, 5}));
        before = read(root);

        // The edit left whole, and how many file events it makes on the way.
        FileEvents events({root + kFolders[0], root + kFolders[1]});
        std::unique_ptr<QProcess> edit(startEdit(root));
        EXPECT_TRUE(edit->waitForFinished(60000));
        EXPECT_EQ(edit->exitCode(), 0) << edit->readAllStandardError().toStdString();
        after = read(root);
        for (QStringList batch = events.next(0); !batch.isEmpty(); batch = events.next(0)) {
            for (const QString& event : batch) {
                ++eventsOfAnEdit;
                if (event == QLatin1String("Allievi.vt-journal"))
                    (journalIn < 0 ? journalIn : journalOut) = eventsOfAnEdit;
            }
        }
    }
    ~StudentEditKillTest() override { ResetGlobalsForTesting(); }

    // Starts the edit on the old tree and kills it once `killAt` says so; then the start's
    // recovery. Whether the commit phase had begun.
    bool killAndRestart(const std::function<bool(const QString& event, int count)>& killAt) {
        write(root, before);
        FileEvents events({root + kFolders[0], root + kFolders[1]});
        std::unique_ptr<QProcess> edit(startEdit(root));
        bool killed = false;
        int count = 0;
        while (!killed && edit->state() != QProcess::NotRunning) {
            for (const QString& event : events.next(5)) {
                if (!killed && killAt(event, ++count)) {
                    // A moment after the event, at random: the writer has gone on meanwhile.
                    std::this_thread::sleep_for(std::chrono::microseconds(QRandomGenerator::global()->bounded(300)));
                    ::kill(pid_t(edit->processId()), SIGKILL);
                    killed = true;
                }
            }
            edit->waitForFinished(0);
        }
        edit->waitForFinished(60000);
        const bool inCommit = QFile::exists(StudentFilesChange::journalName(installPaths().PathStu));
        sweepLeftovers({}, installPaths().PathStu, installPaths().PathAll);
        return inCommit;
    }

    void expectOldOrNew(int round) {
        const Tree now = read(root);
        EXPECT_TRUE(now == before || now == after)
            << "round " << round << ": " << QStringList(now.keys()).join(' ').toStdString();
    }

    TestFolder tmp;
    QString root;
    Tree before;
    Tree after;
    int eventsOfAnEdit = 0;
    // The counts at the journal's arrival and at its removal, in a whole edit: the commit between.
    int journalIn = -1;
    int journalOut = -1;
};

} // namespace

TEST_F(StudentEditKillTest, KilledAtRandomMomentsTheTreeIsOldOrNewWhole) {
    ASSERT_NE(before, after);
    ASSERT_GT(eventsOfAnEdit, 5);
    for (int round = 0; round < killRounds(100); ++round) {
        const int at = QRandomGenerator::global()->bounded(eventsOfAnEdit + 1);
        killAndRestart([at](const QString&, int count) { return count >= at; });
        expectOldOrNew(round);
    }
}

TEST_F(StudentEditKillTest, KilledInsideItsCommitTheTreeIsOldOrNewWhole) {
    ASSERT_GT(journalOut, journalIn);
    int inCommit = 0;
    for (int round = 0; round < killRounds(100); ++round) {
        // From the journal's arrival on, a random number of the commit's own file events.
        const int extra = QRandomGenerator::global()->bounded(journalOut - journalIn);
        int journalAt = -1;
        inCommit += killAndRestart([&](const QString& event, int count) {
            if (journalAt < 0 && event == QLatin1String("Allievi.vt-journal"))
                journalAt = count;
            return journalAt >= 0 && count >= journalAt + extra;
        });
        expectOldOrNew(round);
    }
    // The commit's renames follow one another within microseconds, and the kill comes a moment
    // after the event is seen: on a fast machine about half land before the journal goes, so a
    // share of the rounds is no fixed promise, but a run with none inside tested nothing.
    EXPECT_GT(inCommit, 0) << "the kills land inside the commit";
}

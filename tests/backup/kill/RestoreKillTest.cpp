// A restore killed with SIGKILL at random moments, and again while it puts its files in place,
// through the command-line tool and through the program's own restore; then the data tree started
// again as the tool or the program starts it: every time the tree is byte for byte the old one or
// the new one, never mixed, with no file lost and nothing of the restore left behind.

#include "backup/BackupRestore.h"
#include "backup/BackupTree.h"
#include "backup/RestoreJournal.h"
#include "backup/VtbWriter.h"
#include "startup/StartupSweep.h"
#include "students/StudentsListLock.h"
#include "support/DataTreeSnapshot.h"
#include "support/FileEvents.h"
#include "support/KillRounds.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using datatree::kFolders;
using datatree::read;
using datatree::Tree;
using datatree::write;
constexpr int kStudents = 60;

// Bytes that differ from seed to seed; the same length for the same `size`.
QByteArray contents(int seed, int size) {
    return BackupTree::contents(seed, size);
}

QString code(int n) {
    return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
}

// A school's tree: the list with its two copies, and the students' archives with their histories.
// `seed` changes every file; half the files keep their length from one seed to another.
Tree school(int seed, int students) {
    Tree tree;
    int n = 0;
    for (const char* name : {"Allievi.rec", "Allievi0.Rec", "Allievi1.Rec"})
        tree.insert(QStringLiteral("Allievi/") + name, contents(seed * 1000 + ++n, 3000 + 111 * students));
    for (int s = 1; s <= students; ++s) {
        tree.insert(QStringLiteral("Schede/NQA%1.RKD").arg(code(s)), contents(seed * 1000 + ++n, 20000 + 37 * s));
        tree.insert(QStringLiteral("Schede/STS%1.RKD").arg(code(s)),
                    contents(seed * 1000 + ++n, 3000 + (s % 2 ? 11 * s : 13 * s * seed)));
    }
    return tree;
}

// A running process of the test's, killed with SIGKILL or left to end.
struct Child {
    pid_t pid = -1;
    bool running() {
        if (pid <= 0)
            return false;
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == 0)
            return true;
        pid = -1;
        return false;
    }
    int wait() {
        int status = 0;
        const pid_t done = pid > 0 ? ::waitpid(pid, &status, 0) : -1;
        pid = -1;
        return done > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

void quiet() {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
}

// The tool, as a school's administrator runs it.
Child runTool(const QStringList& args) {
    QList<QByteArray> bytes;
    for (const QString& a : args)
        bytes << QFile::encodeName(a);
    Child child;
    child.pid = ::fork();
    if (child.pid == 0) {
        quiet();
        std::vector<char*> argv{const_cast<char*>(VT_BACKUP_TOOL)};
        for (QByteArray& b : bytes)
            argv.push_back(b.data());
        argv.push_back(nullptr);
        ::execv(VT_BACKUP_TOOL, argv.data());
        ::_exit(127);
    }
    return child;
}

enum class Path { Tool, Program };

class RestoreKillTest : public testing::Test {
protected:
    RestoreKillTest() {
        root = tmp.path();
        stu = root + kFolders[0];
        all = root + kFolders[1];
        const QString packed = root + QStringLiteral("backup/");
        write(packed, school(2, kStudents + 5));
        QList<VtbSource> sources;
        for (const auto& [name, bytes] : school(2, kStudents + 5).asKeyValueRange())
            sources.append({packed + name, QFileInfo(name).fileName()});
        EXPECT_TRUE(VtbWriter().write(backup, sources));
        // One student the backup does not hold: a restore leaves it as it is.
        before = school(1, kStudents);
        before.insert(QStringLiteral("Schede/NQA0999.RKD"), contents(42, 5000));

        // The restore left whole, and how many file events it makes on the way.
        write(root, before);
        FileEvents events({stu, all});
        Child restore = start(Path::Tool);
        EXPECT_EQ(restore.wait(), 0);
        after = read(root);
        for (QStringList batch = events.next(0); !batch.isEmpty(); batch = events.next(0))
            eventsOfARestore += int(batch.size());
    }

    Child start(Path path) {
        if (path == Path::Tool)
            return runTool({QStringLiteral("restore"), QStringLiteral("--yes"), backup, stu, all});
        // The program's restore: the options window's button runs this, under the list's lock.
        Child child;
        child.pid = ::fork();
        if (child.pid == 0) {
            quiet();
            BackupRestore restore;
            StudentsListLock lock(stu);
            ::_exit(restore.check(backup) && lock.acquire() && restore.restore(stu, all) ? 0 : 1);
        }
        return child;
    }

    // The next start: the tool run again on the same folders, or the program's start.
    void startAgain(Path path) {
        if (path == Path::Tool) {
            Child check = runTool({QStringLiteral("create"), stu, all, root + QStringLiteral("verifica.vtb")});
            check.wait();
        } else {
            sweepLeftovers({stu, all}, stu, all);
        }
    }

    // Starts the restore on the old tree and kills it once `killAt` says so; then the next start.
    // Whether the kill came while the restore was putting its files in place.
    bool killAndRestart(Path path, const std::function<bool(const QString& event, int count)>& killAt) {
        write(root, before);
        FileEvents events({stu, all});
        Child restore = start(path);
        bool killed = false;
        int count = 0;
        while (!killed && restore.running()) {
            for (const QString& event : events.next(5)) {
                if (!killed && killAt(event, ++count)) {
                    // A moment after the event, at random: the restore has gone on meanwhile.
                    std::this_thread::sleep_for(std::chrono::microseconds(QRandomGenerator::global()->bounded(300)));
                    ::kill(restore.pid, SIGKILL);
                    killed = true;
                }
            }
        }
        restore.wait();
        const bool inSwap = QFile::exists(RestoreJournal::fileName(stu));
        startAgain(path);
        return inSwap;
    }

    void expectOldOrNew(int round) {
        const Tree now = read(root);
        EXPECT_TRUE(now == before || now == after)
            << "round " << round << ": " << QStringList(now.keys()).join(' ').toStdString();
    }

    void killedAtRandomMoments(Path path) {
        ASSERT_NE(before, after);
        ASSERT_GT(eventsOfARestore, 3 * kStudents);
        for (int round = 0; round < killRounds(100); ++round) {
            const int at = QRandomGenerator::global()->bounded(eventsOfARestore + 1);
            killAndRestart(path, [at](const QString&, int count) { return count >= at; });
            expectOldOrNew(round);
        }
    }

    void killedWhilePlacingItsFiles(Path path) {
        // Moving the old file aside, putting the new one in its place, dropping the old one.
        const int eventsOfPlacing = 5 * int(after.size());
        int inSwap = 0;
        for (int round = 0; round < killRounds(100); ++round) {
            const int extra = QRandomGenerator::global()->bounded(eventsOfPlacing);
            int journalAt = -1;
            inSwap += killAndRestart(path, [&](const QString& event, int count) {
                if (journalAt < 0 && event == QLatin1String("Ripristino.vt-journal"))
                    journalAt = count;
                return journalAt >= 0 && count >= journalAt + extra;
            });
            expectOldOrNew(round);
        }
        EXPECT_GT(inSwap, killRounds(100) / 2) << "the kills land while the files are put in place";
    }

    TestFolder tmp;
    QString root;
    QString stu;
    QString all;
    QString backup = tmp.path() + QStringLiteral("nuovo.vtb");
    Tree before;
    Tree after;
    int eventsOfARestore = 0;
};

} // namespace

TEST_F(RestoreKillTest, TheToolKilledAtRandomMomentsLeavesTheOldTreeOrTheNewWhole) {
    killedAtRandomMoments(Path::Tool);
}

TEST_F(RestoreKillTest, TheToolKilledWhilePlacingItsFilesLeavesTheOldTreeOrTheNewWhole) {
    killedWhilePlacingItsFiles(Path::Tool);
}

TEST_F(RestoreKillTest, TheProgramKilledAtRandomMomentsLeavesTheOldTreeOrTheNewWhole) {
    killedAtRandomMoments(Path::Program);
}

TEST_F(RestoreKillTest, TheProgramKilledWhilePlacingItsFilesLeavesTheOldTreeOrTheNewWhole) {
    killedWhilePlacingItsFiles(Path::Program);
}

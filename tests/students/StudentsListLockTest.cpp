/*
 * Checks how writers of the students list and of the archives keep each other out through lock
 * files: when a lock is refused, taken over, released or shared. Several tests plant a lock by
 * hand, sometimes backdate it, and then try to acquire it under a holder that is alive, dead,
 * remote or unreadable. One test runs two real loops of the command-line tool on a single tree,
 * while the test process keeps reading the list and checks that it stays whole and only grows.
 */
#include "StudentsFixture.h"

#include "core/InstallPaths.h"
#include "students/Allievi.h"
#include "students/AllieviFile.h"
#include "students/StudentFilesLock.h"
#include "students/StudentsListLock.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QProcess>
#include <QSet>
#include <QSysInfo>
#include <QThread>

#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <utime.h>

namespace {

// A lock file as another writer leaves it: its process, program and host.
void writeLockOf(const QString& folder, qint64 pid, const QString& program, const QString& host) {
    QFile file(StudentsListLock::fileName(folder));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray::number(pid) + '\n' + program.toUtf8() + '\n' + host.toUtf8() + '\n');
}

// Moves the file's access and modification times back by whole seconds, so a test can pass an age
// limit without waiting for it.
void ageFile(const QString& fileName, int seconds) {
    const time_t when = QDateTime::currentSecsSinceEpoch() - seconds;
    const utimbuf times{when, when};
    ASSERT_EQ(utime(QFile::encodeName(fileName).constData(), &times), 0);
}

// Another station's writer: a process that lives until the test ends it.
class OtherWriter {
public:
    OtherWriter() {
        m_process.start(QStringLiteral("sleep"), {QStringLiteral("60")});
        // processId() is 0 until the child has started, so the wait comes before a test can write
        // the pid into a lock file.
        m_process.waitForStarted();
    }
    ~OtherWriter() { stop(); }
    qint64 pid() const { return m_process.processId(); }
    // Waiting after the kill also reaps the child; until then its pid would still exist and could
    // pass for a live writer. The state check lets the destructor call this again after a test
    // already has.
    void stop() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

private:
    QProcess m_process;
};

} // namespace

using StudentsListLockTest = StudentsTest;

TEST_F(StudentsListLockTest, ALockKeptByALiveWriterIsRefusedAndADeadOrSilentOneIsTakenOver) {
    OtherWriter writer;
    writeLockOf(installPaths().PathStu, writer.pid(), QStringLiteral("sleep"), QSysInfo::machineHostName());
    {
        StudentsListLock lock(installPaths().PathStu, 200);
        EXPECT_FALSE(lock.acquire());
        // The refusal has to name both host and pid, so that a user can find who holds the list.
        EXPECT_TRUE(lock.errorString().contains(QSysInfo::machineHostName())) << qPrintable(lock.errorString());
        EXPECT_TRUE(lock.errorString().contains(QString::number(writer.pid())));
    }

    writer.stop(); // killed while holding it
    {
        // The lock file is still as fresh as one that is refused, so only the death of its process
        // can explain the takeover.
        StudentsListLock lock(installPaths().PathStu, 200);
        EXPECT_TRUE(lock.acquire()) << qPrintable(lock.errorString());
    }
    EXPECT_FALSE(QFile::exists(StudentsListLock::fileName(installPaths().PathStu))) << "released when the holder goes";

    // A station of another host cannot be asked whether it lives: its lock is trusted until it is
    // older than the stale time.
    writeLockOf(installPaths().PathStu, 4242, QStringLiteral("Vantorigo"), QStringLiteral("altra-postazione"));
    // The temporary lock is destroyed at the end of the statement, so this object is gone before
    // the next attempt.
    EXPECT_FALSE(StudentsListLock(installPaths().PathStu, 200).acquire());
    // The constant is in milliseconds and ageFile takes seconds. The division drops a fraction,
    // which the five extra seconds cover: a limit of 30500 would give 30 + 5 = 35 seconds.
    ageFile(StudentsListLock::fileName(installPaths().PathStu), StudentsListLock::StaleMs / 1000 + 5);
    EXPECT_TRUE(StudentsListLock(installPaths().PathStu, 200).acquire());
}

TEST_F(StudentsListLockTest, AWriterThatCannotHaveTheLockWritesNothingAndSaysSo) {
    // The second record is marked deleted, a slot an insertion can reuse without changing the
    // file's length, so the test compares bytes and not sizes.
    writeList({student(QStringLiteral("0001")), student(QStringLiteral("0002"), 'C')});
    const QByteArray before = readFile(listFile());
    OtherWriter writer;
    writeLockOf(installPaths().PathStu, writer.pid(), QStringLiteral("sleep"), QSysInfo::machineHostName());

    DettaglioAllievo d;
    d.Cognome = QStringLiteral("Bianchi");
    d.CatPat = QStringLiteral("B");
    // Insert, delete and save all meet the same held lock. Insert reports failure as 0, the others
    // as false, and each shows one message, hence the three texts below.
    EXPECT_EQ(rkAllievi.InsertNuovoAllievo(true, mqAuto, d), 0);
    EXPECT_FALSE(rkAllievi.CancellaAllievo(QStringLiteral("0001")));
    EXPECT_FALSE(rkAllievi.SalvaModificheArchivio(true));

    EXPECT_EQ(readFile(listFile()), before);
    // Allievi1.rec is the list's safety copy: a refused writer must not have begun that either.
    EXPECT_FALSE(QFile::exists(installPaths().PathStu + QStringLiteral("Allievi1.rec")));
    EXPECT_TRUE(archives.fake.requests.isEmpty());
    const QStringList shown = script.shownTexts();
    // An ASSERT, because the indexing below would run past the end of a shorter list.
    ASSERT_EQ(shown.size(), 3);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Errore durante la scrittura del database della situazione")));
    EXPECT_TRUE(shown[2].startsWith(QStringLiteral("Errore durante il salvataggio del database")));
}

// Two stations, each a process adding students one after the other, on one data folder; a third
// reads the list meanwhile.
TEST(StudentsListTwoStations, AddingAtOnceLosesNoStudentAndNoReaderSeesATornList) {
    TestFolder folder;
    const QString tree = folder.file(QStringLiteral("dati"));
    const QString listFile = tree + QStringLiteral("/Allievi/Allievi.rec");
    // With sh -c the words after the script become $0, $1 and $2: the tool, the tree and a surname
    // prefix. The first loop thus adds Primo1 to Primo40, one process for each, and ends with code
    // 1 at the first add that fails.
    const QString script =
        QStringLiteral("for i in $(seq 40); do \"$0\" add \"$1\" --cognome \"$2$i\" >/dev/null || exit 1; "
                       "done");
    QProcess first;
    QProcess second;
    first.start(QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"), script, QStringLiteral(VT_STUDENTS_TOOL), tree, QStringLiteral("Primo")});
    second.start(QStringLiteral("/bin/sh"),
                 {QStringLiteral("-c"), script, QStringLiteral(VT_STUDENTS_TOOL), tree, QStringLiteral("Secondo")});
    ASSERT_TRUE(first.waitForStarted() && second.waitForStarted());

    // Read until both stations are done, however long a loaded machine takes: the test's own
    // timeout is the only bound.
    int reads = 0;
    int lastCount = 0;
    while (first.state() != QProcess::NotRunning || second.state() != QProcess::NotRunning) {
        // Until an add has created the list the open fails, and that round counts no read.
        QFile file(listFile);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = file.readAll();
            ASSERT_EQ(bytes.size() % REC_ALL::Size, 0) << "a torn list after " << reads << " reads";
            const int count = int(bytes.size() / REC_ALL::Size);
            // These stations only add, so a count below the previous one means that a stored
            // student was lost.
            ASSERT_GE(count, lastCount) << "a student vanished";
            lastCount = count;
            ++reads;
        }
        // Control never returns to an event loop here, so these waits are what lets state() notice
        // that a station has ended. They also pace the reading.
        first.waitForFinished(5);
        second.waitForFinished(5);
    }
    EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().constData();
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().constData();
    EXPECT_GT(reads, 0);

    FileAllievi lista;
    ASSERT_TRUE(lista.carica(listFile));
    QSet<QString> codes;
    QSet<QString> names;
    for (int i = 0; i < lista.count(); ++i) {
        codes.insert(lista.record(i).Codice);
        names.insert(lista.record(i).Cognome);
    }
    // Two stations with 40 adds each make 80 records. Distinct codes show that no two adds took
    // the same one, distinct surnames that none was stored over another.
    EXPECT_EQ(lista.count(), 80);
    EXPECT_EQ(codes.size(), 80);
    EXPECT_EQ(names.size(), 80);
    EXPECT_FALSE(QFile::exists(StudentsListLock::fileName(tree + QStringLiteral("/Allievi"))));
}

// A writer that crashed between creating the lock file and writing its name into it leaves the
// file empty (or half written): nobody can say who holds it.
TEST_F(StudentsListLockTest, ALockWhoseHolderCannotBeKnownIsTakenOverOnceAFewSecondsOld) {
    const QString lockFile = StudentsListLock::fileName(installPaths().PathStu);
    for (const QByteArray& content : {QByteArray(), QByteArray("\x01\x02 senza senso")}) {
        SCOPED_TRACE(content.toStdString());
        writeFile(lockFile, content);
        {
            StudentsListLock lock(installPaths().PathStu, 0);
            EXPECT_FALSE(lock.acquire()) << "just made: its writer may be writing it now";
            EXPECT_TRUE(lock.errorString().contains(QStringLiteral("non dice chi lo tiene")))
                << qPrintable(lock.errorString());
            EXPECT_FALSE(lock.errorString().contains(QStringLiteral("processo 0")));
        }

        // Still held by a live process: its advisory lock keeps it, however old.
        ageFile(lockFile, StudentsListLock::UnknownHolderMs / 1000 + 3);
        {
            QFile held(lockFile);
            ASSERT_TRUE(held.open(QIODevice::ReadOnly));
            // A flock belongs to the open file and not to the process, so this one counts against
            // another opening of the file even within this test. It ends when held closes with the
            // block.
            ASSERT_EQ(::flock(held.handle(), LOCK_EX | LOCK_NB), 0);
            EXPECT_FALSE(StudentsListLock(installPaths().PathStu, 0).acquire());
        }

        // Declared inside the loop so that its destructor lets go before the next round writes
        // other content under the same name.
        StudentsListLock lock(installPaths().PathStu, 0);
        EXPECT_TRUE(lock.acquire()) << qPrintable(lock.errorString());
    }
}

TEST_F(StudentsListLockTest, ALockNameThatIsNoRegularFileIsRefusedAtOnceAndLeftAlone) {
    const QString lockFile = StudentsListLock::fileName(installPaths().PathStu);
    ASSERT_EQ(::mkfifo(QFile::encodeName(lockFile).constData(), 0600), 0);
    // Backdated so that the refusal cannot rest on the file being new.
    ageFile(lockFile, 600);
    QElapsedTimer timer;
    timer.start();
    StudentsListLock lock(installPaths().PathStu, 200);
    EXPECT_FALSE(lock.acquire());
    // A plain open of a FIFO for reading blocks until somebody opens it for writing, which nobody
    // does here.
    EXPECT_LT(timer.elapsed(), 5000) << "a FIFO's holder is never read";
    EXPECT_TRUE(lock.errorString().contains(QStringLiteral("coda FIFO"))) << qPrintable(lock.errorString());
    struct stat info {};
    // lstat looks at the name itself, so a FIFO removed or replaced by an ordinary lock file would
    // show.
    ASSERT_EQ(::lstat(QFile::encodeName(lockFile).constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

// A student's lock beside his archive: shared by the writers one process nests (the register's
// edit builds his archives), kept until the outer one lets go; a missing folder (a share that is
// not there) is not made.
TEST_F(StudentsListLockTest, AStudentsLockIsSharedWithinAProcessAndNeverMakesItsFolder) {
    const QString archive = installPaths().PathAll + QStringLiteral("NQA0007.RKD");
    QDir().mkpath(installPaths().PathAll);
    EXPECT_EQ(StudentFilesLock::fileName(archive), installPaths().PathAll + QStringLiteral("NQA0007.lck"));
    {
        // The inner lock is destroyed first: the file must survive that and go only with this
        // outer one.
        StudentFilesLock outer(archive, 200);
        ASSERT_TRUE(outer.acquire());
        {
            StudentFilesLock inner(archive, 200);
            EXPECT_TRUE(inner.acquire());
        }
        EXPECT_TRUE(QFile::exists(StudentFilesLock::fileName(archive))) << "the inner holder does not let go";
    }
    EXPECT_FALSE(QFile::exists(StudentFilesLock::fileName(archive)));

    const QString away = installPaths().PathAll + QStringLiteral("via/NQA0007.RKD");
    StudentFilesLock missing(away, 200);
    EXPECT_FALSE(missing.acquire());
    EXPECT_FALSE(missing.errorString().isEmpty());
    EXPECT_FALSE(QDir(installPaths().PathAll + QStringLiteral("via")).exists());
}

// A stick's rewrite killed with SIGKILL at random moments of its writing, and again right after
// random file events on the stick: every stick left starts at home (the program's layout, the
// archive "Allievo.dat" names, whole) with the old student's files or the new one's, and the next
// writing leaves exactly the new stick.

#include "core/Globals.h"
#include "core/StudentSession.h"
#include "stick/model/KeyCheck.h"
#include "stick/model/StickTransfer.h"
#include "support/FakeDrives.h"
#include "support/FakeStick.h"
#include "support/KillRounds.h"
#include "support/ScopedFake.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <poll.h>
#include <sys/inotify.h>
#include <thread>
#include <unistd.h>

namespace {

using Files = QMap<QString, QByteArray>; // name in the stick folder: bytes

constexpr char kChild[] = "VT_STICK_WRITER_CHILD"; // "<image folder>|<stick folder>|<archive name>"
constexpr char kReady[] = "STICK-WRITER-READY";
constexpr char kDone[] = "STICK-WRITER-DONE";

Files read(const QString& folder) {
    Files files;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        QFile file(folder + name);
        files.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<illeggibile>"));
    }
    return files;
}

void write(const QString& folder, const Files& files) {
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    for (auto it = files.begin(); it != files.end(); ++it) {
        QFile file(folder + it.key());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(it.value()), it.value().size());
    }
}

QByteArray randomBytes(qint64 size) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
    return bytes;
}

// SIGKILL to a writer still running; never to pid 0 (the whole process group) once it has ended.
void killNow(const QProcess& writer) {
    if (const qint64 pid = writer.processId(); pid > 0)
        ::kill(pid_t(pid), SIGKILL);
}

// The stick folder's file events while a process runs: creations, renames, removals.
class FileEvents {
public:
    explicit FileEvents(const QString& folder) : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        ::inotify_add_watch(m_fd, QFile::encodeName(folder).constData(),
                            IN_CREATE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE | IN_CLOSE_WRITE);
    }
    ~FileEvents() { ::close(m_fd); }
    int next(int ms) {
        pollfd waiting{m_fd, POLLIN, 0};
        if (::poll(&waiting, 1, ms) <= 0)
            return 0;
        alignas(inotify_event) char buffer[8192];
        const ssize_t length = ::read(m_fd, buffer, sizeof buffer);
        int count = 0;
        for (ssize_t at = 0; at < length; ++count)
            at += ssize_t(sizeof(inotify_event) + reinterpret_cast<const inotify_event*>(buffer + at)->len);
        return count;
    }

private:
    int m_fd;
};

// In the child process: phase 3 of the writing, from an image onto the stick.
TEST(StickWriteKill, Writer) {
    const QStringList job = QString::fromLocal8Bit(qgetenv(kChild)).split(QLatin1Char('|'));
    if (job.size() != 3)
        GTEST_SKIP() << "started by the kill test";
    ScopedFake<FakeDrives, platform::setDrives> drives;
    drives.fake.free[job[1]] = qint64(1) << 40;
    TStickTransfer writer;
    writer.modo = mqAuto;
    std::fputs(kReady, stdout);
    std::fputs("\n", stdout);
    std::fflush(stdout);
    EXPECT_TRUE(writer.WriteFileKey(job[0], job[1], QStringLiteral("E:"), job[2]));
    std::fputs(kDone, stdout);
    std::fputs("\n", stdout);
    std::fflush(stdout);
}

class StickWriteKillTest : public testing::Test {
protected:
    struct Student {
        int code;
        QString surname;
        QString name;
    };

    StickWriteKillTest() {
        ResetGlobalsForTesting();
        studentSession().ModoQuiz = mqAuto;
        drives.fake.free[stick()] = qint64(1) << 40;
        // The old stick: student 0007 with an earlier build and earlier data.
        makeImage(QStringLiteral("old"), {7, QStringLiteral("ROSSI"), QStringLiteral("ANNA")}, 0);
        writeInProcess(QStringLiteral("old"), 7);
        before = read(stick() + QLatin1Char('/'));
        // A rewrite for another student, and one for the same student with a new archive; both
        // with a new build and new data of other sizes, so that every file is copied again.
        makeImage(QStringLiteral("other"), {42, QStringLiteral("BIANCHI"), QStringLiteral("GIULIA")}, 1);
        // Its name corrected, so that its "Allievo.dat" tells the writings apart.
        makeImage(QStringLiteral("same"), {7, QStringLiteral("ROSSI"), QStringLiteral("ANNA MARIA")}, 2);
        for (const QString& image : {QStringLiteral("other"), QStringLiteral("same")}) {
            write(stick() + QLatin1Char('/'), before);
            writeInProcess(image, image == QLatin1String("other") ? 42 : 7);
            after.insert(image, read(stick() + QLatin1Char('/')));
        }
    }
    ~StickWriteKillTest() override { ResetGlobalsForTesting(); }

    QString image(const QString& name) const { return tmp.path() + name + QStringLiteral("/Vantorigo/"); }
    QString stick() const { return tmp.path() + QStringLiteral("E/Vantorigo"); }

    // A complete image of the layout; program and data files random, their sizes by `version`.
    void makeImage(const QString& name, const Student& s, int version) {
        FakeStick fake(tmp.path() + name);
        ASSERT_TRUE(fake.writeComplete(mqAuto, s.code, s.surname, s.name, 3000 + 500 * version));
        for (const TStickFile& f : StickLayout(mqAuto, FakeStick::archiveName(s.code))) {
            if (!f.source.isEmpty()) {
                ASSERT_TRUE(
                    fake.writeFile(f.stickName, randomBytes((f.program ? 8'000'000 : 1'000'000) + 4096 * version)));
            }
        }
    }
    void writeInProcess(const QString& name, int code) {
        TStickTransfer writer;
        writer.modo = mqAuto;
        ASSERT_TRUE(writer.WriteFileKey(image(name), stick(), QStringLiteral("E:"), FakeStick::archiveName(code)));
    }

    std::unique_ptr<QProcess> startWriter(const QString& name, int code) {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kChild),
                           image(name) + QLatin1Char('|') + stick() + QLatin1Char('|') + FakeStick::archiveName(code));
        process->setProcessEnvironment(environment);
        process->start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--gtest_filter=StickWriteKill.Writer")});
        EXPECT_TRUE(process->waitForStarted(60000));
        return process;
    }
    // Waits for the writer's line `mark`.
    static bool waitFor(QProcess& process, const char* mark) {
        while (process.state() != QProcess::NotRunning || process.bytesAvailable() > 0) {
            if (process.canReadLine()) {
                if (process.readLine().startsWith(mark))
                    return true;
                continue;
            }
            if (!process.waitForReadyRead(100) && process.state() == QProcess::NotRunning && !process.canReadLine())
                return false;
        }
        return false;
    }

    // The stick as the program at home finds it: the check's verdict, and each file the old or
    // the new one's bytes, the archive named by "Allievo.dat" from the same writing.
    void expectStarts(const Files& newer, const QString& moment) {
        SCOPED_TRACE(moment.toStdString());
        const TVerdettoKey verdict = PreReadCustomKey(tmp.path() + QStringLiteral("E"), QStringLiteral("E:"));
        EXPECT_TRUE(verdict.ok) << verdict.testo.toStdString();
        const Files now = read(stick() + QLatin1Char('/'));
        const bool isNew = now.value(QStringLiteral("Allievo.dat")) == newer.value(QStringLiteral("Allievo.dat"));
        EXPECT_TRUE(isNew || now.value(QStringLiteral("Allievo.dat")) == before.value(QStringLiteral("Allievo.dat")));
        // With the same student, the new archive may be in while "Allievo.dat" is still the old one.
        const QString archive = FakeStick::archiveName(verdict.codice.toInt());
        EXPECT_TRUE(now.value(archive) == (isNew ? newer : before).value(archive) ||
                    (!newer.value(archive).isEmpty() && now.value(archive) == newer.value(archive)))
            << archive.toStdString() << " is neither the old nor the new archive: " << now.value(archive).size()
            << " bytes, " << before.value(archive).size() << " before, " << newer.value(archive).size() << " after; "
            << QStringList(now.keys()).join(' ').toStdString();
        ClientDataSet data;
        EXPECT_TRUE(data.LoadFromFile(stick() + QLatin1Char('/') + archive)) << data.ErrorString().toStdString();
        for (const TStickFile& f : StickLayout(mqAuto, archive)) {
            if (f.source.isEmpty())
                continue;
            const QByteArray bytes = now.value(f.stickName);
            EXPECT_TRUE(bytes == before.value(f.stickName) || bytes == newer.value(f.stickName))
                << f.stickName.toStdString() << " is neither the old nor the new file";
        }
    }

    // One writing killed as `killAt` says, the stick checked, then written again whole.
    // True when the writer was killed before it ended.
    template <class KillAt>
    bool killAndWriteAgain(const QString& name, int code, KillAt killAt, const QString& moment) {
        write(stick() + QLatin1Char('/'), before);
        std::unique_ptr<QProcess> writer = startWriter(name, code);
        killAt(*writer);
        writer->waitForFinished(60000);
        const bool killed = writer->exitStatus() == QProcess::CrashExit;
        if (!killed) {
            EXPECT_EQ(writer->exitCode(), 0) << writer->readAllStandardOutput().toStdString();
        }
        expectStarts(after.value(name), moment);
        writeInProcess(name, code);
        EXPECT_EQ(read(stick() + QLatin1Char('/')), after.value(name)) << "the next writing leaves the new stick";
        return killed;
    }

    TestFolder tmp;
    ScopedFake<FakeDrives, platform::setDrives> drives;
    Files before;
    QMap<QString, Files> after;
};

TEST_F(StickWriteKillTest, AStickRewriteKilledAtAnyMomentStillStarts) {
    // How long a writing takes once the writer is ready, and how many file events it makes.
    qint64 duration = 0;
    int events = 0;
    for (const QString& name : {QStringLiteral("other"), QStringLiteral("same")}) {
        write(stick() + QLatin1Char('/'), before);
        FileEvents watch(stick());
        std::unique_ptr<QProcess> writer = startWriter(name, name == QLatin1String("other") ? 42 : 7);
        ASSERT_TRUE(waitFor(*writer, kReady));
        QElapsedTimer clock;
        clock.start();
        ASSERT_TRUE(waitFor(*writer, kDone));
        duration = std::max(duration, clock.nsecsElapsed() / 1000);
        ASSERT_TRUE(writer->state() == QProcess::NotRunning || writer->waitForFinished(60000));
        ASSERT_EQ(writer->exitCode(), 0) << writer->readAllStandardOutput().toStdString();
        int run = 0;
        for (int n = watch.next(0); n > 0; n = watch.next(0))
            run += n;
        events = std::max(events, run);
        ASSERT_EQ(read(stick() + QLatin1Char('/')), after.value(name));
    }
    ASSERT_GT(events, 10);
    std::printf("A writing takes %lld us and makes %d file events.\n", duration, events);

    int killed = 0;
    for (int round = 0; round < killRounds(80); ++round) {
        const QString name = round % 2 ? QStringLiteral("same") : QStringLiteral("other");
        const int code = round % 2 ? 7 : 42;
        auto* random = QRandomGenerator::global();
        if (round < killRounds(80) / 2) {
            // At a random moment of the writing.
            const qint64 at = random->bounded(std::max<qint64>(duration, 1));
            killed += killAndWriteAgain(
                name, code,
                [&](QProcess& writer) {
                    ASSERT_TRUE(waitFor(writer, kReady));
                    std::this_thread::sleep_for(std::chrono::microseconds(at));
                    killNow(writer);
                },
                QStringLiteral("round %1, %2 us after the start").arg(round).arg(at));
        } else {
            // Right after a file event chosen at random: inside a replacement or a removal.
            const int event = 1 + int(random->bounded(events));
            killed += killAndWriteAgain(
                name, code,
                [&](QProcess& writer) {
                    FileEvents watch(stick());
                    int seen = 0;
                    while (writer.state() != QProcess::NotRunning) {
                        seen += watch.next(5);
                        if (seen >= event) {
                            std::this_thread::sleep_for(std::chrono::microseconds(random->bounded(300)));
                            killNow(writer);
                            return;
                        }
                        writer.waitForFinished(0);
                    }
                },
                QStringLiteral("round %1, after file event %2").arg(round).arg(event));
        }
        if (HasFailure())
            break;
    }
    std::printf("%d of %d writings were killed before they ended.\n", killed, killRounds(80));
    EXPECT_GE(killed, killRounds(80) * 5 / 8);
}

} // namespace

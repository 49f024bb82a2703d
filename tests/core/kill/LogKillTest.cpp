// A process writing log lines killed with SIGKILL at random moments, some of them while it opens
// the next day's file: every line it said it had written is in the files, every line there is
// whole or the cut last one of its run, and each run's lines follow one another without a gap.

#include "core/Log.h"
#include "platform/AppDirs.h"

#include "support/FakeClock.h"
#include "support/KillRounds.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

const char* const FolderVariable = "VT_LOG_LOOP_FOLDER";
const char* const RunVariable = "VT_LOG_LOOP_RUN";
constexpr int LinesPerDay = 40; // a new day's file, opened anew, every so many lines
// Longer than a page, so that kills land inside writes the kernel may cut.
const QString Padding(5000, QLatin1Char('x'));

// Run only as the child of KillWhileWritingLosesNoLineItReported: writes numbered lines until it
// is killed, telling each number once its line is written.
TEST(LogWriteLoop, DISABLED_Child) {
    const QString folder = qEnvironmentVariable(FolderVariable);
    const QString run = qEnvironmentVariable(RunVariable);
    ASSERT_FALSE(folder.isEmpty());
    platform::setExecutablePathForTesting(folder + QStringLiteral("Vantorigo"));
    ModoLogging = 2;
    ModoBeep = 0;
    ScopedFakeClock time{QDateTime(QDate(2026, 5, 4), QTime(9, 0))};
    for (int line = 0;; ++line) {
        time.clock.set(QDateTime(QDate(2026, 5, 4).addDays(line / LinesPerDay), QTime(9, 0)));
        WriteLog({}, 2, QStringLiteral("corsa %1 riga %2 ").arg(run).arg(line) + Padding);
        std::printf("%d\n", line);
        std::fflush(stdout);
    }
}

// The lines of every day's file, oldest day first; the last one of a file may lack its end.
QStringList allLines(const QString& folder) {
    QStringList lines;
    const QDir logs(folder + QStringLiteral("ErrorLog"));
    for (const QString& name : logs.entryList({QStringLiteral("*.log")}, QDir::Files, QDir::Name)) {
        QFile file(logs.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        for (const QString& line : QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            lines.append(line);
    }
    return lines;
}

QString wholeLine(int run, int number) {
    return QStringLiteral("09:00:00 >ERRORE: corsa %1 riga %2 ").arg(run).arg(number) + Padding;
}

TEST(LogKillTest, KillWhileWritingLosesNoLineItReported) {
    TestFolder tmp;
    const QString folder = tmp.path() + QStringLiteral("scrive/");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QRegularExpression whole(
        QStringLiteral("^09:00:00 >ERRORE: corsa (\\d+) riga (\\d+) x{%1}$").arg(Padding.size()));
    QList<int> reported; // per run, the last line the child said it had written
    for (int run = 0; run < killRounds(20); ++run) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QLatin1String(FolderVariable), folder);
        environment.insert(QLatin1String(RunVariable), QString::number(run));
        QProcess child;
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=LogWriteLoop.DISABLED_Child"),
                     QStringLiteral("--gtest_also_run_disabled_tests")});
        ASSERT_TRUE(child.waitForStarted());
        QElapsedTimer waited;
        waited.start();
        while (!child.canReadLine() && waited.elapsed() < 30000 && child.state() == QProcess::Running)
            child.waitForReadyRead(100);
        ASSERT_TRUE(child.canReadLine()) << child.readAllStandardError().toStdString();
        QThread::msleep(QRandomGenerator::global()->bounded(1, 60));
        ASSERT_EQ(child.state(), QProcess::Running);
        child.kill();
        child.waitForFinished();
        const QList<QByteArray> told = child.readAllStandardOutput().split('\n');
        int last = -1;
        for (const QByteArray& number : told) {
            bool ok = false;
            const int value = number.trimmed().toInt(&ok);
            if (ok)
                last = value;
        }
        reported.append(last);
    }

    // A kill inside a write can cut the line it was writing (the kernel stops a write across pages
    // once the signal is pending): such a line is the run's last, never reported, and stands alone.
    QList<int> written(reported.size(), -1);
    QList<bool> cut(reported.size(), false);
    for (const QString& line : allLines(folder)) {
        const QRegularExpressionMatch match = whole.match(line);
        int run = match.hasMatch() ? match.captured(1).toInt() : -1;
        if (!match.hasMatch()) {
            for (int candidate = 0; candidate < written.size() && run < 0; ++candidate)
                if (!cut[candidate] && wholeLine(candidate, written[candidate] + 1).startsWith(line))
                    run = candidate;
            ASSERT_GE(run, 0) << "a line mixed: " << qPrintable(line.left(80));
            cut[run] = true;
            EXPECT_GT(written[run] + 1, reported[run]) << "run " << run << ": a reported line cut";
            continue;
        }
        ASSERT_LT(run, written.size());
        EXPECT_FALSE(cut[run]) << "run " << run << ": a line after its cut one";
        EXPECT_EQ(match.captured(2).toInt(), written[run] + 1) << "run " << run;
        written[run] = match.captured(2).toInt();
    }
    for (int run = 0; run < reported.size(); ++run) {
        // The kill may land between a line's writing and its report: one line more, never one less.
        EXPECT_GE(written[run], reported[run]) << "run " << run;
        EXPECT_LE(written[run] + (cut[run] ? 1 : 0), reported[run] + 1) << "run " << run;
    }
}

} // namespace

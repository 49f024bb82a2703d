// A process writing log lines killed with SIGKILL at random moments, some of them while it opens
// the next day's file: every line it said it had written is in the files, every line there is
// whole, and each run's lines follow one another without a gap.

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
const QString Padding(300, QLatin1Char('x'));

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

// The lines of every day's file, oldest day first.
QStringList allLines(const QString& folder) {
    QStringList lines;
    const QDir logs(folder + QStringLiteral("ErrorLog"));
    for (const QString& name : logs.entryList({QStringLiteral("*.log")}, QDir::Files, QDir::Name)) {
        QFile file(logs.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        EXPECT_TRUE(text.isEmpty() || text.endsWith(QStringLiteral("\r\n"))) << qPrintable(name);
        for (const QString& line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            lines.append(line);
    }
    return lines;
}

TEST(LogKillTest, KillWhileWritingLosesNoLineItReported) {
    TestFolder tmp;
    const QString folder = tmp.path() + QStringLiteral("scrive/");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QRegularExpression whole(QStringLiteral("^09:00:00 >ERRORE: corsa (\\d+) riga (\\d+) ") + Padding + '$');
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

    QList<int> written(reported.size(), -1);
    for (const QString& line : allLines(folder)) {
        const QRegularExpressionMatch match = whole.match(line);
        ASSERT_TRUE(match.hasMatch()) << "a line cut or mixed: " << qPrintable(line.left(80));
        const int run = match.captured(1).toInt();
        const int number = match.captured(2).toInt();
        ASSERT_LT(run, written.size());
        EXPECT_EQ(number, written[run] + 1) << "run " << run;
        written[run] = number;
    }
    for (int run = 0; run < reported.size(); ++run) {
        // The kill may land between a line's writing and its report: one line more, never one less.
        EXPECT_GE(written[run], reported[run]) << "run " << run;
        EXPECT_LE(written[run], reported[run] + 1) << "run " << run;
    }
}

} // namespace

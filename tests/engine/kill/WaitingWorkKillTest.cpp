// A station answering and ending exam sheets while its share comes and goes, killed with SIGKILL
// at random moments (most of them inside a save, a delivery or the write of the work waiting on
// the station), then started again: every answer and every sheet it had reported given reaches
// the student's files once the share is back, no sheet twice.
#include "core/Globals.h"
#include "core/InstallPaths.h"
#include "core/StudentSession.h"
#include "engine/PendingWorkStore.h"
#include "engine/QuizSession.h"
#include "students/QuizFiles.h"
#include "support/DemoTreeFixture.h"
#include "support/FileEvents.h"
#include "support/KillRounds.h"
#include "support/TestEnvironment.h"
#include "widgets/DialogScript.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QThread>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

constexpr int Code = 7;
constexpr int Statements = 3000;
const QDateTime Start(QDate(2026, 12, 15), QTime(8, 0));
const char* const TreeVariable = "VT_WAITING_TREE";
const char* const StoreVariable = "VT_WAITING_STORE";
const char* const FirstVariable = "VT_WAITING_FIRST";

void pointAt(const QString& tree) {
    installPaths().PathAll = tree + QStringLiteral("Schede/");
    installPaths().PathStu = tree + QStringLiteral("Allievi/");
    installPaths().PathMst = tree;
}

QString away(const QString& tree) {
    return tree + QStringLiteral("Schede-via");
}

// Run only as the child of the test below: answers from VT_WAITING_FIRST on, one statement each,
// a sheet every seventh answer (its errors its own ordinal: i / 7), the share cut off and
// back every few answers; each answer and sheet is reported on stdout once its save returned.
TEST(WaitingWorkStation, DISABLED_Child) {
    const QString tree = qEnvironmentVariable(TreeVariable);
    ASSERT_FALSE(tree.isEmpty());
    ResetGlobalsForTesting();
    pointAt(tree);
    DialogScript boxes;
    QuizSession session;
    session.setStationStore(PendingWorkStore(qEnvironmentVariable(StoreVariable)));
    studentSession().CodiceAllievo = Code;
    ASSERT_TRUE(session.OpenArchivioAllievo(Code, false));
    ASSERT_TRUE(session.OpenArchivioStorico(Code));
    std::printf("ready\n");
    std::fflush(stdout);
    ClientDataSet& archive = *session.CdsAllievo();
    for (int i = qEnvironmentVariableIntValue(FirstVariable); i <= Statements; ++i) {
        if (i % 5 == 0) {
            const bool cut = QDir(installPaths().PathAll).exists();
            QDir().rename(cut ? installPaths().PathAll : away(tree), cut ? away(tree) : installPaths().PathAll);
        }
        ASSERT_TRUE(archive.Locate(QStringLiteral("nRec"), i));
        archive.FieldByName(QStringLiteral("dtNormali")).SetAsDateTime(Start.addSecs(i));
        archive.FieldByName(QStringLiteral("rsNormali")).SetAsBoolean(true);
        archive.Post();
        session.SaveDatabaseAllievo();
        std::printf("answer %d\n", i);
        std::fflush(stdout);
        if (i % 7 == 0) {
            session.StoreSchedaEsame(rwWrite, i / 7, 0, QStringLiteral("TFNewSim"), QStringLiteral("TFNewSim"));
            std::printf("sheet %d\n", i);
            std::fflush(stdout);
        }
    }
}

bool waitForReady(QProcess& child) {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 60000 && child.state() == QProcess::Running) {
        child.waitForReadyRead(100);
        if (child.canReadLine() && child.readLine().trimmed() == "ready")
            return true;
    }
    return false;
}

// One station's run, killed either after a random time or as it puts a history in place (a
// delivery's commit: its sheets are in the files, the work on the station not yet removed), then
// the share back and the station started again. What the child reported is added up.
struct Station {
    QString tree;
    QString store;
    QSet<int> answers;
    QSet<int> sheets;
    int next = 1;
    int commits = 0; // kills that came as a history was put in place

    void runAndKill(bool atCommit) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QLatin1String(TreeVariable), tree);
        environment.insert(QLatin1String(StoreVariable), store);
        environment.insert(QLatin1String(FirstVariable), QString::number(next));
        FileEvents events({installPaths().PathAll});
        QProcess child;
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=WaitingWorkStation.DISABLED_Child"),
                     QStringLiteral("--gtest_also_run_disabled_tests")});
        ASSERT_TRUE(child.waitForStarted());
        ASSERT_TRUE(waitForReady(child)) << child.readAllStandardError().toStdString();
        if (atCommit) {
            const int skip = QRandomGenerator::global()->bounded(3);
            int seen = 0;
            QElapsedTimer waited;
            waited.start();
            while (waited.elapsed() < 20000 && child.state() == QProcess::Running) {
                if (events.next(5).contains(GetNameArkStorico(Code).section('/', -1)) && seen++ >= skip) {
                    std::this_thread::sleep_for(std::chrono::microseconds(QRandomGenerator::global()->bounded(300)));
                    ++commits;
                    break;
                }
            }
        } else {
            QThread::msleep(QRandomGenerator::global()->bounded(20, 400));
        }
        ASSERT_EQ(child.state(), QProcess::Running) << child.readAll().toStdString();
        child.kill();
        child.waitForFinished();
        for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> words = line.split(' ');
            if (words.size() == 2 && words[0] == "answer")
                answers.insert(words[1].toInt());
            else if (words.size() == 2 && words[0] == "sheet")
                sheets.insert(words[1].toInt());
        }
        if (!answers.isEmpty())
            next = *std::max_element(answers.cbegin(), answers.cend()) + 1;

        // The share back and the station started again: its waiting work goes.
        if (QDir(away(tree)).exists()) {
            ASSERT_TRUE(QDir().rename(away(tree), tree + QStringLiteral("Schede")));
        }
        ResetGlobalsForTesting();
        pointAt(tree);
        DialogScript boxes;
        QuizSession restarted;
        restarted.setStationStore(PendingWorkStore(store));
        restarted.deliverWaitingWork();
        EXPECT_FALSE(restarted.workWaitingOnStation());
    }
};

TEST(WaitingWorkKillTest, EveryAnswerAndSheetReportedArrivesOnceAfterAKill) {
    ResetGlobalsForTesting();
    TestFolder folder;
    DemoTreeFixture demo(folder);
    ASSERT_TRUE(demo.built()) << demo.error().toStdString();
    ASSERT_TRUE(demo.rewriteMaster(mqAuto, Statements));
    {
        DialogScript boxes;
        QuizSession builder;
        ASSERT_TRUE(builder.CreaNuovoAllievo(Code, mqAuto));
        ASSERT_TRUE(builder.CreaNuovoStorico(Code));
    }
    Station station;
    station.tree = demo.root();
    station.store = folder.file(QStringLiteral("postazione"));
    // Up to the 250th sheet, whose ordinal still fits the errors' byte.
    for (int kill = 0; kill < killRounds(40) && station.next < 7 * 250 && !testing::Test::HasFatalFailure(); ++kill)
        station.runAndKill(kill % 2 == 1);
    std::printf("%lld answers and %lld sheets reported given, %d kills as a history was put in place\n",
                static_cast<long long>(station.answers.size()), static_cast<long long>(station.sheets.size()),
                station.commits);
    ASSERT_GT(station.answers.size(), killRounds(40) * 5 / 4);
    ASSERT_GT(station.sheets.size(), killRounds(40) / 8);
    EXPECT_GT(station.commits, killRounds(40) / 4);

    ClientDataSet archive;
    ASSERT_TRUE(archive.LoadFromFile(GetNameArkAllievo(Code)));
    for (int answer : station.answers) {
        ASSERT_TRUE(archive.Locate(QStringLiteral("nRec"), answer));
        EXPECT_EQ(archive.FieldByName(QStringLiteral("dtNormali")).AsDateTime(), Start.addSecs(answer))
            << "answer " << answer;
    }
    ClientDataSet history;
    ASSERT_TRUE(history.LoadFromFile(GetNameArkStorico(Code)));
    QMap<int, int> byErrors;
    QSet<int> numbers;
    for (history.First(); !history.Eof(); history.Next()) {
        ++byErrors[history.FieldByName(QStringLiteral("ErrScheda")).AsInteger()];
        numbers.insert(history.FieldByName(QStringLiteral("NumScheda")).AsInteger());
    }
    for (int sheet : station.sheets)
        EXPECT_EQ(byErrors.value(sheet / 7), 1) << "sheet " << sheet;
    for (auto count = byErrors.cbegin(); count != byErrors.cend(); ++count)
        EXPECT_EQ(count.value(), 1) << "sheet with " << count.key() << " errors stored twice";
    EXPECT_EQ(numbers.size(), history.RecordCount()) << "two sheets with one number";
}

} // namespace

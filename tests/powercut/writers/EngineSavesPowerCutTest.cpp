// A student answering and ending exam sheets, the power cut anywhere in it, then the station
// started again: the archive and the history are whole, and every answer and every sheet the
// session had reported saved is in them, each sheet once.
#include "core/Globals.h"
#include "core/InstallPaths.h"
#include "core/StudentSession.h"
#include "dataset/ClientDataSet.h"
#include "disk/CutReplay.h"
#include "engine/PendingWorkStore.h"
#include "engine/QuizSession.h"
#include "startup/StartupSweep.h"
#include "students/QuizFiles.h"
#include "support/DemoTreeFixture.h"
#include "support/TestEnvironment.h"
#include "widgets/DialogScript.h"

#include <QDir>
#include <QSet>

#include <gtest/gtest.h>

namespace {

constexpr int Code = 7;
constexpr int Statements = 60;
constexpr int Answers = 12;
const QDateTime Start(QDate(2026, 12, 15), QTime(8, 0));

// The masters in the demo tree, the students' archives on the disk whose power is cut.
void pointAt(const QString& tree, const QString& disk) {
    installPaths().PathMst = tree;
    installPaths().PathStu = tree + QStringLiteral("Allievi/");
    installPaths().PathAll = disk + QStringLiteral("Schede/");
}

// Run only under the recording library: an answer saved after each statement, a sheet after
// every fourth (its errors its ordinal), each reported once its save returned.
TEST(EngineSaves, DISABLED_Child) {
    ResetGlobalsForTesting();
    const QString disk = qEnvironmentVariable("VT_POWERCUT_ROOT") + QLatin1Char('/');
    pointAt(qEnvironmentVariable("VT_SAVES_TREE"), disk);
    DialogScript boxes;
    QuizSession session;
    session.setStationStore(PendingWorkStore(disk + QStringLiteral("postazione")));
    studentSession().CodiceAllievo = Code;
    ASSERT_TRUE(session.OpenArchivioAllievo(Code, false));
    ASSERT_TRUE(session.OpenArchivioStorico(Code));
    ClientDataSet& archive = *session.CdsAllievo();
    for (int i = 1; i <= Answers; ++i) {
        ASSERT_TRUE(archive.Locate(QStringLiteral("nRec"), i));
        archive.FieldByName(QStringLiteral("dtNormali")).SetAsDateTime(Start.addSecs(i));
        archive.FieldByName(QStringLiteral("rsNormali")).SetAsBoolean(true);
        archive.Post();
        ASSERT_TRUE(session.SaveDatabaseAllievo());
        powercut::markDone(QStringLiteral("answer %1").arg(i));
        if (i % 4 == 0) {
            session.StoreSchedaEsame(rwWrite, i, 0, QStringLiteral("TFNewSim"), QStringLiteral("TFNewSim"));
            powercut::markDone(QStringLiteral("sheet %1").arg(i));
        }
    }
}

// The reported answers and sheets: "answer 3" -> 3 in `answers`.
void reported(const QStringList& done, QSet<int>* answers, QSet<int>* sheets) {
    for (const QString& line : done)
        (line.startsWith(QLatin1String("answer")) ? answers : sheets)->insert(line.section(' ', 1).toInt());
}

void expectSavesKept(const powercut::CrashPoint& point, const QString& tree) {
    ResetGlobalsForTesting();
    pointAt(tree, point.folder);
    const std::string where = point.where().toStdString();
    sweepLeftovers({installPaths().PathAll}, installPaths().PathStu, installPaths().PathAll);
    {
        DialogScript boxes;
        QuizSession restarted;
        restarted.setStationStore(PendingWorkStore(point.folder + QStringLiteral("postazione")));
        restarted.deliverWaitingWork();
    }
    QSet<int> answers;
    QSet<int> sheets;
    reported(point.done, &answers, &sheets);

    ClientDataSet archive;
    ASSERT_TRUE(archive.LoadFromFile(GetNameArkAllievo(Code))) << where << " " << archive.ErrorString().toStdString();
    int given = 0; // answers in the archive: all of them from the first on, the reported ones among them
    for (int i = 1; i <= Answers; ++i) {
        ASSERT_TRUE(archive.Locate(QStringLiteral("nRec"), i)) << where;
        if (archive.FieldByName(QStringLiteral("dtNormali")).AsDateTime() == Start.addSecs(i))
            given = i == given + 1 ? i : -1;
    }
    EXPECT_GE(given, answers.size()) << where << ": answers reported saved are missing or out of order";

    ClientDataSet history;
    ASSERT_TRUE(history.LoadFromFile(GetNameArkStorico(Code))) << where << " " << history.ErrorString().toStdString();
    QMap<int, int> byErrors;
    for (history.First(); !history.Eof(); history.Next())
        ++byErrors[history.FieldByName(QStringLiteral("ErrScheda")).AsInteger()];
    for (int sheet : sheets)
        EXPECT_EQ(byErrors.value(sheet), 1) << where << ": sheet " << sheet;
    for (auto count = byErrors.cbegin(); count != byErrors.cend(); ++count)
        EXPECT_EQ(count.value(), 1) << where << ": sheet with " << count.key() << " errors stored twice";
}

TEST(EngineSavesPowerCut, AnswersAndSheetsReportedSavedSurviveACutAnywhere) {
    ResetGlobalsForTesting();
    TestFolder folder;
    DemoTreeFixture demo(folder);
    ASSERT_TRUE(demo.built()) << demo.error().toStdString();
    ASSERT_TRUE(demo.rewriteMaster(mqAuto, Statements));
    const QString disk = folder.file(QStringLiteral("disco/"));
    ASSERT_TRUE(QDir().mkpath(disk + QStringLiteral("Schede")));
    pointAt(demo.root(), disk);
    {
        DialogScript boxes;
        QuizSession builder;
        ASSERT_TRUE(builder.CreaNuovoAllievo(Code, mqAuto));
        ASSERT_TRUE(builder.CreaNuovoStorico(Code));
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VT_SAVES_TREE"), demo.root());
    const powercut::Recording recording =
        powercut::recordChildTest(disk, QStringLiteral("EngineSaves.DISABLED_Child"), environment);
    ASSERT_TRUE(recording.error.isEmpty()) << recording.error.toStdString() << recording.output.toStdString();

    QString error;
    const int states = powercut::replayCuts(
        recording, folder.file(QStringLiteral("dopo")), powercut::crashStatesWanted(),
        [&](const powercut::CrashPoint& point) { expectSavesKept(point, demo.root()); }, &error);
    ASSERT_GE(states, 0) << error.toStdString();
    EXPECT_GE(states, powercut::crashStatesWanted());
}

} // namespace

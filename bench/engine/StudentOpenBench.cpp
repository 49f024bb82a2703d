// Opening a student: the A/B master of the demo tree, its topic list, the student's archive and
// history, the compatibility checks and the custom record, as the login does.

#include "core/Globals.h"
#include "core/Log.h"
#include "demo/DemoCatalogue.h"
#include "demo/DemoMasters.h"
#include "demo/DemoStatements.h"
#include "engine/QuizSession.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int Student = 1;

// The full-size A/B master and topic list of the demo tree, and student 1's archive built on it.
bool prepareTree(const QString& root) {
    const demo::DemoMaster& plan = *demo::demoMasterFor(mqAuto);
    const QList<demo::DemoTopic> topics = demo::topicsOf(plan);
    const int perTopic = (plan.minRecords + int(topics.size()) - 1) / int(topics.size());
    QString error;
    if (!demo::writeMaster(root + plan.fileName, plan, demo::generateStatements(plan, topics, perTopic, false),
                           &error) ||
        !demo::writeTopicList(root + plan.topicsFile, plan, topics, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    PathMst = root;
    PathAll = root + QStringLiteral("Schede/");
    QDir().mkpath(PathAll);
    QuizSession session;
    return session.CreaNuovoAllievo(Student, mqAuto);
}

void OpenStudent(benchmark::State& state) {
    for (auto _ : state) {
        QuizSession session;
        if (!session.ApriArchivioAllievo(Student, true, mqAuto))
            state.SkipWithError("the student's archive did not open");
        benchmark::DoNotOptimize(session.CdsAllievo()->RecordCount());
    }
}
BENCHMARK(OpenStudent)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InitGlobals();
    ModoLogging = 0;
    ModoBeep = 0;
    QTemporaryDir folder;
    if (!folder.isValid() || !prepareTree(folder.path() + QLatin1Char('/')))
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Composing an A/B exam sheet on a student archive made from the full-size demo master (about
// 7,150 statements over 25 chapters), filtered as the quiz form filters it for an exam. The files
// live in a temporary folder.
#include "core/Globals.h"
#include "core/Log.h"
#include "dataset/ClientDataSet.h"
#include "demo/DemoCatalogue.h"
#include "demo/DemoMasters.h"
#include "demo/DemoStatements.h"
#include "engine/Filtri.h"
#include "engine/QuizSession.h"
#include "engine/RandomDraw.h"
#include "engine/RandomSource.h"
#include "engine/Scoring.h"
#include "engine/SheetComposer.h"
#include "students/QuizFiles.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

struct AbArchive {
    AbArchive() {
        PathMst = folder.path() + QLatin1Char('/');
        const demo::DemoMaster& plan = *demo::demoMasterFor(mqAuto);
        const QList<demo::DemoTopic> topics = demo::topicsOf(plan);
        const int perTopic = (plan.minRecords + int(topics.size()) - 1) / int(topics.size());
        const TMasterFiles files = MasterFilesForModeQuiz(mqAuto);
        QString error;
        const QString archiveFile = PathMst + QStringLiteral("NQA0001.RKD");
        if (!demo::writeMaster(PathMst + files.master, plan, demo::generateStatements(plan, topics, perTopic, false),
                               &error) ||
            !demo::writeTopicList(PathMst + files.topics, plan, topics, &error) ||
            !session.LoadMasterFilesForModeQuiz(mqAuto) ||
            !session.MakeDataSet(archiveFile, &session.CdsMaster(), true) || !archive.LoadFromFile(archiveFile)) {
            qFatal("bench_compose: no archive to compose from: %s", qPrintable(error));
        }
        archive.SetOnFilterRecord(OnFilterRecordAllievo);
    }

    // A student half-way through: every other statement answered in exam mode.
    void answerHalf() {
        archive.SetFiltered(false);
        archive.SetIndexFieldNames(QString());
        for (archive.First(); !archive.Eof(); archive.Next()) {
            if (archive.FieldByName(QStringLiteral("IdMaster")).AsInteger() % 2 == 0) {
                archive.FieldByName(QStringLiteral("dtEsame")).SetAsDateTime(QDateTime(QDate(2024, 3, 1), QTime(9, 0)));
                archive.Post();
            }
        }
    }

    QTemporaryDir folder;
    QuizSession session;
    ClientDataSet archive;
    SeededRandomSource random{2024};
    RandomDraw draw{random};
    ExamScoring scoring{session};
    SheetComposer composer{session, draw, scoring};
};

AbArchive& abArchive() {
    static AbArchive archive;
    return archive;
}

// range(0): 1 to start each sheet on an archive in natural order (the first sheet after opening
// it), 0 to keep the order the previous sheet left. range(1): 1 for a student half-way through.
void BM_ComposeAbSheet(benchmark::State& state) {
    AbArchive& ab = abArchive();
    ModoQuiz = mqAuto;
    TipoSequenza = tsEsame;
    if (state.range(1) != 0)
        ab.answerHalf();
    for (auto _ : state) {
        state.PauseTiming();
        if (state.range(0) != 0)
            ab.archive.SetIndexFieldNames(QString());
        ab.archive.SetFiltered(true);
        ShuffleArrCapitoliEsame(ChapterScheme::AB, ab.random);
        state.ResumeTiming();
        benchmark::DoNotOptimize(ab.composer.FilterCdsAndLoadArrSim(ab.archive, false));
    }
    if (!ab.composer.SchedaCompleta())
        state.SkipWithError("incomplete sheet");
}
BENCHMARK(BM_ComposeAbSheet)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ModoLogging = 0;
    ModoBeep = 0;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return EXIT_SUCCESS;
}

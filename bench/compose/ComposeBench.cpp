// Composing exam sheets on student archives filtered as the quiz form filters them for an exam:
// an A/B sheet on the full-size demo master (about 7,150 statements over 25 chapters), a
// 70-question CQC sheet on the full-size demo CQC master, the moped sheet on the full-size demo
// moped master, and the hardest three-statement sheets: a CAP-B bank of 540 Blocchi of which 11 are
// still open, and a moped bank whose ten chapters have one open Blocco each. The files live in
// temporary folders.
#include "core/Globals.h"
#include "core/InstallPaths.h"
#include "core/Log.h"
#include "core/StudentSession.h"
#include "dataset/ClientDataSet.h"
#include "demo/DemoCatalogue.h"
#include "demo/DemoExamBank.h"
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

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>

namespace {

struct ComposeArchive {
    ComposeArchive(TModalitaQuiz mode, const QList<demo::DemoStatement>& statements) : mode(mode) {
        installPaths().PathMst = folder.path() + QLatin1Char('/');
        const demo::DemoMaster& plan = *demo::demoMasterFor(mode);
        const TMasterFiles files = MasterFilesForModeQuiz(mode);
        QString error;
        const QString archiveFile = installPaths().PathMst + QStringLiteral("NQA0001.RKD");
        if (!demo::writeMaster(installPaths().PathMst + files.master, plan, statements, &error) ||
            !demo::writeTopicList(installPaths().PathMst + files.topics, plan, demo::topicsOf(plan), &error) ||
            !session.LoadMasterFilesForModeQuiz(mode) ||
            !session.MakeDataSet(archiveFile, &session.CdsMaster(), true) || !archive.LoadFromFile(archiveFile)) {
            qFatal("bench_compose: no archive to compose from: %s", qPrintable(error));
        }
        archive.SetOnFilterRecord(OnFilterRecordAllievo);
    }

    // One sheet; the scheme is shuffled outside the timing, as the dispatcher does before the window
    // composes.
    void compose(benchmark::State& state, bool naturalOrder) {
        state.PauseTiming();
        studentSession().ModoQuiz = mode;
        studentSession().TipoSequenza = tsEsame;
        if (naturalOrder)
            archive.SetIndexFieldNames(QString());
        archive.SetFiltered(true);
        ShuffleArrCapitoliEsame(chapterSchemeFor(mode), random);
        state.ResumeTiming();
        benchmark::DoNotOptimize(composer.FilterCdsAndLoadArrSim(archive, false));
    }

    TModalitaQuiz mode;
    QTemporaryDir folder;
    QuizSession session;
    ClientDataSet archive;
    SeededRandomSource random{2024};
    RandomDraw draw{random};
    ExamScoring scoring{session};
    SheetComposer composer{session, draw, scoring};
};

// The archive of the full-size demo master of a mode.
std::unique_ptr<ComposeArchive> fullArchive(TModalitaQuiz mode) {
    return std::make_unique<ComposeArchive>(mode, demo::fullSizeStatements(*demo::demoMasterFor(mode)));
}

ComposeArchive& abArchive() {
    static const std::unique_ptr<ComposeArchive> archive = fullArchive(mqAuto);
    return *archive;
}

// A bank of `blocks` Blocchi per chapter with `open` of them per chapter not yet answered.
std::unique_ptr<ComposeArchive> groupsArchive(TModalitaQuiz mode, int blocks, int open) {
    const QList<demo::DemoStatement> bank = demo::examBank(mode, blocks);
    auto composed = std::make_unique<ComposeArchive>(mode, bank);
    demo::answerAllBut(composed->archive, demo::openBlocks(bank, open));
    return composed;
}

// A student half-way through: every other statement answered in exam mode.
void answerHalf(ClientDataSet& archive) {
    archive.SetFiltered(false);
    archive.SetIndexFieldNames(QString());
    for (archive.First(); !archive.Eof(); archive.Next()) {
        if (archive.FieldByName(QStringLiteral("IdMaster")).AsInteger() % 2 == 0) {
            archive.FieldByName(QStringLiteral("dtEsame")).SetAsDateTime(QDateTime(QDate(2024, 3, 1), QTime(9, 0)));
            archive.Post();
        }
    }
}

double g_abSheetNs = 0; // the steady A/B sheet of this run, the yardstick of the group sheets

// range(0): 1 to start each sheet on an archive in natural order (the first sheet after opening
// it), 0 to keep the order the previous sheet left. range(1): 1 for a student half-way through.
void BM_ComposeAbSheet(benchmark::State& state) {
    ComposeArchive& ab = abArchive();
    if (state.range(1) != 0)
        answerHalf(ab.archive);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        ab.compose(state, state.range(0) != 0);
    if (!ab.composer.SchedaCompleta())
        state.SkipWithError("incomplete sheet");
    if (state.range(0) == 0 && state.range(1) == 0)
        g_abSheetNs =
            double(std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start)
                       .count()) /
            double(state.iterations());
}
BENCHMARK(BM_ComposeAbSheet)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

// "vs_ab" is the time of one sheet over the steady A/B sheet's (wall time per iteration, the pauses
// included in both).
void composeGroupSheets(benchmark::State& state, ComposeArchive& bank) {
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        bank.compose(state, false);
    if (!bank.composer.SchedaCompleta())
        state.SkipWithError("incomplete sheet");
    const double perSheet =
        double(std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count()) /
        double(state.iterations());
    if (g_abSheetNs > 0)
        state.counters["vs_ab"] = perSheet / g_abSheetNs;
}

// The longest single-statement sheet: 70 CQC questions on the full-size demo CQC master.
void BM_ComposeCqcSheet(benchmark::State& state) {
    static const std::unique_ptr<ComposeArchive> bank = fullArchive(mqCqc1M);
    composeGroupSheets(state, *bank);
}
BENCHMARK(BM_ComposeCqcSheet)->Unit(benchmark::kMillisecond);

void BM_ComposeCapBElevenOpenOf540(benchmark::State& state) {
    static const std::unique_ptr<ComposeArchive> bank = groupsArchive(mqCapB, 540, 11);
    composeGroupSheets(state, *bank);
}
BENCHMARK(BM_ComposeCapBElevenOpenOf540)->Unit(benchmark::kMillisecond);

void BM_ComposeMopedOneOpenPerChapter(benchmark::State& state) {
    static const std::unique_ptr<ComposeArchive> bank = groupsArchive(mqCig, 70, 1);
    composeGroupSheets(state, *bank);
}
BENCHMARK(BM_ComposeMopedOneOpenPerChapter)->Unit(benchmark::kMillisecond);

// A moped sheet of ten triplets on the full-size demo moped master, as a student meets it.
void BM_ComposeCigSheet(benchmark::State& state) {
    static const std::unique_ptr<ComposeArchive> bank = fullArchive(mqCig);
    composeGroupSheets(state, *bank);
}
BENCHMARK(BM_ComposeCigSheet)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ModoLogging = 0;
    ModoBeep = 0;
    bench::runBenchmarks(argc, argv);
    return EXIT_SUCCESS;
}

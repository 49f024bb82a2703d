// Opening a student: the A/B master of the demo tree, its topic list, the student's archive and
// history, the compatibility checks and the custom record, as the login does. Ending a 30-question
// exam sheet on that archive (saved, scored, counter raised, history appended and saved) beside
// one save of the archive: the end should cost no more than 2.5 saves.

#include "core/Globals.h"
#include "core/InstallPaths.h"
#include "core/Log.h"
#include "core/StudentSession.h"
#include "dataset/ClientDataSet.h"
#include "demo/DemoCatalogue.h"
#include "demo/DemoMasters.h"
#include "demo/DemoStatements.h"
#include "engine/Filtri.h"
#include "engine/QuizSession.h"
#include "engine/RandomDraw.h"
#include "engine/RandomSource.h"
#include "engine/SchedaEsameModel.h"
#include "engine/Scoring.h"
#include "engine/SheetComposer.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int Student = 1;

// The full-size A/B master and topic list of the demo tree, and student 1's archive built on it.
bool prepareTree(const QString& root) {
    QString error;
    if (!demo::writeFullSizeMaster(root, *demo::demoMasterFor(mqAuto), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    installPaths().PathMst = root;
    installPaths().PathAll = root + QStringLiteral("Schede/");
    QDir().mkpath(installPaths().PathAll);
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

// One answer and its save, as the quiz form makes them at every answer.
void SaveArchive(benchmark::State& state) {
    QuizSession session;
    if (!session.ApriArchivioAllievo(Student, true, mqAuto))
        state.SkipWithError("the student's archive did not open");
    ClientDataSet& archive = *session.CdsAllievo();
    // Later at every iteration, repetitions included: every save has an answer to bring.
    static QDateTime when(QDate(2026, 12, 15), QTime(9, 0));
    for (auto _ : state) {
        state.PauseTiming();
        if (archive.Eof())
            archive.First();
        when = when.addSecs(1);
        archive.FieldByName(QStringLiteral("dtNormali")).SetAsDateTime(when);
        archive.FieldByName(QStringLiteral("rsNormali")).SetAsBoolean(true);
        archive.Post();
        archive.Next();
        state.ResumeTiming();
        benchmark::DoNotOptimize(session.SaveDatabaseAllievo());
    }
}
BENCHMARK(SaveArchive)->Unit(benchmark::kMillisecond);

void EndThirtyQuestionSheet(benchmark::State& state) {
    QuizSession session;
    if (!session.ApriArchivioAllievo(Student, true, mqAuto))
        state.SkipWithError("the student's archive did not open");
    studentSession().ModoQuiz = mqAuto;
    studentSession().CodiceAllievo = Student;
    studentSession().TipoSequenza = tsEsame;
    session.CdsAllievo()->SetOnFilterRecord(OnFilterRecordAllievo);
    session.CdsAllievo()->SetFiltered(true);
    SeededRandomSource random{20261212};
    RandomDraw draw{random};
    ExamScoring scoring{session};
    SheetComposer composer{session, draw, scoring};
    TConfigScheda config;
    config.numDomande = 30;
    config.schema = ChapterScheme::AB;
    config.guardiaClick = false;
    SchedaEsameModel sheet(TServiziEsame{session, scoring, composer, random}, config);
    for (auto _ : state) {
        state.PauseTiming();
        sheet.AvviaSchedaEsame();
        for (int q = 1; q <= 30; ++q) {
            sheet.VisualizzaDomandaEsame(q);
            sheet.BtVeroFalsoClick(sheet.svoltaGiusta(), true);
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(sheet.TerminaSchedaEsame(false).numScheda);
    }
}
BENCHMARK(EndThirtyQuestionSheet)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    bench::offscreenUnlessChosen();
    QApplication app(argc, argv);
    bench::quietProgram();
    QTemporaryDir folder;
    if (!folder.isValid() || !prepareTree(folder.path() + QLatin1Char('/')))
        return 1;
    bench::runBenchmarks(argc, argv);
    return 0;
}

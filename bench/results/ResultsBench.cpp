// What the student waits for at every change of kind, period or time line of the results window:
// one recount of a full-size archive (7,144 statements answered in every kind) and history (610
// sheets), and the reading of the 610 answer lists of the archived sheets.

#include "core/Globals.h"
#include "core/Log.h"
#include "demo/DemoCatalogue.h"
#include "demo/DemoMasters.h"
#include "demo/DemoStatements.h"
#include "demo/DemoStudentWork.h"
#include "engine/QuizSession.h"
#include "results/ArchivedSheets.h"
#include "results/ResultSamples.h"
#include "results/ResultsRecount.h"
#include "widgets/DialogScript.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int Student = 1;
QuizSession* session = nullptr;

bool prepareTree(const QString& root) {
    const demo::DemoMaster& plan = *demo::demoMasterFor(mqAuto);
    const QList<demo::DemoTopic> topics = demo::topicsOf(plan);
    const int perTopic = (plan.minRecords + int(topics.size()) - 1) / int(topics.size());
    QString error;
    PathMst = root;
    PathAll = root + QStringLiteral("Schede/");
    QDir().mkpath(PathAll);
    if (!demo::writeMaster(root + plan.fileName, plan, demo::generateStatements(plan, topics, perTopic, false),
                           &error) ||
        !demo::writeTopicList(root + plan.topicsFile, plan, topics, &error) ||
        !demo::writeStudentWork(root, Student, demo::fullSizeStudentWork(), QDateTime::currentDateTime(), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    return session->ApriArchivioAllievo(Student, false, mqAuto);
}

void Recount(benchmark::State& state, TResultModes mode) {
    const TRichiestaRicalcolo request{mode, trAndamentoGenerale, QDateTime::currentDateTime().addYears(-3), mqAuto,
                                      GetNumDomXScheda(mqAuto)};
    for (auto _ : state) {
        const TEsitoRicalcolo r =
            RicalcolaRisultati(session->CdsAllievo(), session->CdsStoricoSchede(), request, CampioniRisultati());
        if (!r.contato || r.conteggi.G != 610)
            state.SkipWithError("the recount did not read the full history");
        benchmark::DoNotOptimize(r.conteggi.c.SvolteNormali);
    }
}
// Counts, both groupings and the 610 sheets.
BENCHMARK_CAPTURE(Recount, Statistics, rmStatistica)->Unit(benchmark::kMillisecond);
// Counts and the 610 sheets.
BENCHMARK_CAPTURE(Recount, ExamSheets, rmEsame)->Unit(benchmark::kMillisecond);

void ReadAnswerLists(benchmark::State& state) {
    const TArrCampioni<TStoricoEsame>& sheets = CampioniRisultati().ArrStoricoEsame;
    for (auto _ : state) {
        int read = 0;
        for (int k = 1; k <= MaxCampioni; ++k)
            read += LeggiListaRisposte(sheets[k].List_IdMaster_Risp_Ok, sheets[k].TotDomande).numero;
        if (read != MaxCampioni * 30)
            state.SkipWithError("not every list was read");
        benchmark::DoNotOptimize(read);
    }
}
BENCHMARK(ReadAnswerLists)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InitGlobals();
    ModoLogging = 0;
    ModoBeep = 0;
    DialogScript noPerson; // a failure is reported below, never waited for
    QuizSession quizSession;
    session = &quizSession;
    QTemporaryDir folder;
    if (!folder.isValid() || !prepareTree(folder.path() + QLatin1Char('/')))
        return 1;
    int failed = 0;
    ReadSkEsameDaStorico(quizSession.CdsStoricoSchede(), mqAuto, failed, CampioniRisultati());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const QString& text : noPerson.shownTexts())
        std::fprintf(stderr, "%s\n", qPrintable(text));
    return 0;
}

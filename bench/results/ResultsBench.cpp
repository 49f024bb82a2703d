// What the student waits for at every change of kind, period or time line of the results window:
// one recount of a full-size archive (7,144 statements answered in every kind) and history (610
// sheets), and the reading of the 610 answer lists of the archived sheets. Then the window itself:
// its first opening to the first paint (the charts module loaded on the way), and one page or pan
// step of a chart of 610 sheets, which a drag repeats at every mouse move.

#include "core/Globals.h"
#include "core/InstallPaths.h"
#include "core/Log.h"
#include "demo/DemoCatalogue.h"
#include "demo/DemoMasters.h"
#include "demo/DemoStatements.h"
#include "demo/DemoStudentWork.h"
#include "engine/QuizSession.h"
#include "results/FormRisultati.h"
#include "results/model/ArchivedSheets.h"
#include "results/model/ResultSamples.h"
#include "results/model/ResultsRecount.h"
#include "settings/Opzioni.h"
#include "widgets/DialogScript.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTemporaryDir>

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int Student = 1;
QuizSession* session = nullptr;

bool prepareTree(const QString& root) {
    QString error;
    installPaths().PathMst = root;
    installPaths().PathAll = root + QStringLiteral("Schede/");
    QDir().mkpath(installPaths().PathAll);
    if (!demo::writeFullSizeMaster(root, *demo::demoMasterFor(mqAuto), &error) ||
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

std::unique_ptr<TFormRisultati> openWindow() {
    auto form = std::make_unique<TFormRisultati>();
    form->DataSetRisultati = session->CdsAllievo();
    form->StoricoRisultati = session->CdsStoricoSchede();
    form->show();
    form->grab(); // the first paint
    return form;
}

// The first run of this benchmark loads the charts module, as the program's first opening does.
void OpenWindow(benchmark::State& state) {
    for (auto _ : state) {
        const auto form = openWindow();
        benchmark::DoNotOptimize(form->NumRicalcoli);
        if (!form->Chart_vT)
            state.SkipWithError("the charts module did not load");
    }
}
BENCHMARK(OpenWindow)->Iterations(1)->Name("OpenWindow/First")->Unit(benchmark::kMillisecond);
BENCHMARK(OpenWindow)->Unit(benchmark::kMillisecond);

// One step of a chart of all 610 sheets: paged over time, or panned sheet by sheet.
void ChartStep(benchmark::State& state, const char* style) {
    Opzioni.Param_EBase.SetParameter(QStringLiteral("PResultEsameStyle"), QLatin1String(style));
    const auto form = openWindow();
    form->SogliaTimeline = QDateTime::currentDateTime().addYears(-3);
    form->CreaStatistiche();
    if (form->grafico.serie[srEsame].punti.size() != MaxCampioni)
        state.SkipWithError("the chart does not hold the 610 sheets");
    bool indietro = true;
    int passi = 0;
    for (auto _ : state) {
        form->BtPanningClick(indietro);
        if (++passi % 5 == 0)
            indietro = !indietro;
    }
    Opzioni.Param_EBase.SetParameter(QStringLiteral("PResultEsameStyle"), QStringLiteral("Schede"));
}
BENCHMARK_CAPTURE(ChartStep, PageOverTime, "Tempo")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ChartStep, PanSheetBySheet, "Schede")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    bench::offscreenUnlessChosen();
    QApplication app(argc, argv);
    bench::quietProgram();
    Opzioni.Param_EDisplay.SetParameter(QStringLiteral("PImgsFormsFade"), QStringLiteral("Disabilitata"));
    DialogScript noPerson; // a failure is reported below, never waited for
    QuizSession quizSession;
    session = &quizSession;
    QTemporaryDir folder;
    if (!folder.isValid() || !prepareTree(folder.path() + QLatin1Char('/')))
        return 1;
    int failed = 0;
    ReadSkEsameDaStorico(quizSession.CdsStoricoSchede(), mqAuto, failed, CampioniRisultati());
    bench::runBenchmarks(argc, argv);
    for (const QString& text : noPerson.shownTexts())
        std::fprintf(stderr, "%s\n", qPrintable(text));
    return 0;
}

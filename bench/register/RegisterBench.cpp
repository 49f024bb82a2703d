// The teacher's register of a full school: 360 A/B students, each with a full archive and a
// history of 20 sheets. Compares the register's reload with the data-set engine loading the same
// 720 files, and a reload after one student changed with the first one.

#include "core/Globals.h"
#include "core/InstallPaths.h"
#include "core/Log.h"
#include "dataset/ClientDataSet.h"
#include "demo/DemoCatalogue.h"
#include "demo/DemoMasters.h"
#include "demo/DemoStatements.h"
#include "engine/QuizSession.h"
#include "register/model/SituazioneAllievi.h"
#include "students/AllieviFile.h"
#include "students/QuizFiles.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Builds a throwaway school on disk, times the register and the data-set engine over it, and turns
// two ratios into the exit code. The timed functions take no folder: they find the files through
// the global install paths and a student's code, so prepareSchool must succeed before any of them
// runs. The benchmarks and the closing measurements share those files, and touchOneStudent
// rewrites histories as it goes, changing a value but not the number of sheets.
constexpr int Students = 360;
// Also the last day used in January 2026 by writeHistory, so above 31 the sheet dates would be
// invalid.
constexpr int Sheets = 20;

bool fail(const QString& what) {
    std::fprintf(stderr, "%s\n", qPrintable(what));
    return false;
}

// The file must already exist: its fields come from loading it, and the sheets are appended to
// what it holds.
bool writeHistory(const QString& name) {
    ClientDataSet history;
    if (!history.LoadFromFile(name))
        return fail(history.ErrorString());
    for (int n = 1; n <= Sheets; ++n) {
        history.Append();
        history.FieldByName(QStringLiteral("TypScheda")).SetAsInteger(1);
        history.FieldByName(QStringLiteral("NumScheda")).SetAsInteger(n);
        history.FieldByName(QStringLiteral("DatScheda")).SetAsDateTime(QDateTime(QDate(2026, 1, n), QTime(9, 0)));
        // Errors cycle from 0 to 4: sheet 7 gets 2, sheet 20 gets 0.
        history.FieldByName(QStringLiteral("ErrScheda")).SetAsInteger(n % 5);
        history.FieldByName(QStringLiteral("TotDomande")).SetAsInteger(30);
        // Filler of 360 characters, twelve for each of the 30 questions.
        history.FieldByName(QStringLiteral("List_IdMaster_Risp_Ok")).SetAsString(QString(30 * 12, QLatin1Char('x')));
        history.Post();
    }
    return history.SaveToFile(name) || fail(history.ErrorString());
}

// The A/B master, one student's files built by the engine and copied for every other student, and
// the students list.
bool prepareSchool(const QString& root) {
    const demo::DemoMaster& plan = *demo::demoMasterFor(mqAuto);
    QString error;
    if (!demo::writeMaster(root + plan.fileName, plan, demo::fullSizeStatements(plan), &error))
        return fail(error);
    installPaths().PathMst = root;
    installPaths().PathAll = root + QStringLiteral("Schede/");
    installPaths().PathStu = root + QStringLiteral("Allievi/");
    QDir().mkpath(installPaths().PathAll);
    QDir().mkpath(installPaths().PathStu);
    QuizSession session;
    // Student 1's history is filled before the loop below, so every copy carries the sheets too.
    if (!session.creaArchiviAllievo(1, mqAuto) || !writeHistory(GetNameArkStorico(1)))
        return fail(QStringLiteral("student 1"));
    FileAllievi list;
    for (int code = 1; code <= Students; ++code) {
        // Student 1 is the source, and QFile::copy refuses a target that exists.
        if (code > 1 && (!QFile::copy(GetNameArkAllievo(1), GetNameArkAllievo(code)) ||
                         !QFile::copy(GetNameArkStorico(1), GetNameArkStorico(code))))
            return fail(QStringLiteral("copy for student %1").arg(code));
        REC_ALL rec;
        rec.Codice = QStringLiteral("%1").arg(code, 4, 10, QLatin1Char('0'));
        // Surnames run against the codes: student 1 gets Cognome359, student 360 gets Cognome0.
        rec.Cognome = QStringLiteral("Cognome%1").arg(Students - code);
        rec.Nome = QStringLiteral("Nome");
        rec.CatPat = code % 2 ? QStringLiteral("AB") : QStringLiteral("B");
        rec.Presenza = 'S';
        // Records count from 0, codes from 1.
        list.setRecord(code - 1, rec);
    }
    return list.salva(installPaths().PathStu + QStringLiteral("Allievi.rec")) || fail(list.errore());
}

void loadAllFiles() {
    for (int code = 1; code <= Students; ++code) {
        ClientDataSet archive;
        ClientDataSet history;
        benchmark::DoNotOptimize(archive.LoadFromFile(GetNameArkAllievo(code)));
        benchmark::DoNotOptimize(history.LoadFromFile(GetNameArkStorico(code)));
    }
}

// A new register each time, so no call can reuse what an earlier object had loaded; its
// construction and destruction are timed as well.
void firstReload() {
    TSituazioneAllievi register_;
    register_.InitServer = true;
    register_.LoadSituazione(2);
    benchmark::DoNotOptimize(register_.Caption);
}

// A new sheet for one student between two reloads.
void touchOneStudent(int code) {
    // The last sheet is edited in place, so the history stays the same length however often it is
    // touched. With 20 records the value written is 20 % 7 = 6.
    ClientDataSet history;
    history.LoadFromFile(GetNameArkStorico(code));
    history.Last();
    history.Edit();
    history.FieldByName(QStringLiteral("ErrScheda")).SetAsInteger(history.RecordCount() % 7);
    history.Post();
    history.SaveToFile(GetNameArkStorico(code));
}

void EngineLoads720Files(benchmark::State& state) {
    for (auto _ : state)
        loadAllFiles();
}
BENCHMARK(EngineLoads720Files)->Unit(benchmark::kMillisecond);

void RegisterFirstReload(benchmark::State& state) {
    for (auto _ : state)
        firstReload();
}
BENCHMARK(RegisterFirstReload)->Unit(benchmark::kMillisecond);

// One register lives through all iterations, and its first load is paid before the timed loop.
void RegisterReloadAfterOneChange(benchmark::State& state) {
    TSituazioneAllievi register_;
    register_.InitServer = true;
    register_.LoadSituazione(2);
    int code = 1;
    for (auto _ : state) {
        state.PauseTiming();
        touchOneStudent(code);
        // Goes round the school: 1 becomes 2, and 360 becomes 1 again.
        code = code % Students + 1;
        state.ResumeTiming();
        register_.ReloadSituazione(-1);
    }
}
BENCHMARK(RegisterReloadAfterOneChange)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    bench::offscreenUnlessChosen();
    QApplication app(argc, argv);
    bench::quietProgram();
    OperateMode = omVtScServer;
    QTemporaryDir folder;
    if (!folder.isValid() || !prepareSchool(folder.path() + QLatin1Char('/')))
        return 1;
    bench::runBenchmarks(argc, argv);

    // The targets, measured in the same run.
    const double engine = bench::medianMs(loadAllFiles, 5);
    const double first = bench::medianMs(firstReload, 5);
    TSituazioneAllievi register_;
    register_.InitServer = true;
    register_.LoadSituazione(2);
    int code = 1;
    // The timing cannot be paused here, so this median includes the touch, which is measured alone
    // below and subtracted. The code is not wrapped as in the benchmark: both measurements
    // together must stay within the 360 students.
    const double again = bench::medianMs(
        [&] {
            touchOneStudent(code++);
            register_.ReloadSituazione(-1);
        },
        5);
    const double touch = bench::medianMs([&] { touchOneStudent(code++); }, 5);
    const double reloadRatio = first / engine;
    // For example, 30 ms with the touch, 10 ms for the touch alone and a first reload of 400 ms
    // give 20 / 400 = 0.05, within the target.
    const double changeRatio = (again - touch) / first;
    std::printf("engine 720 files %.1f ms, first reload %.1f ms (%.2fx, target <= 1.3x), reload after one change "
                "%.1f ms (%.3f of the first, target <= 0.1)\n",
                engine, first, reloadRatio, again - touch, changeRatio);
    // Both targets must hold for 0; a missed one gives 2, apart from the 1 of a failed
    // preparation.
    return reloadRatio <= 1.3 && changeRatio <= 0.1 ? 0 : 2;
}

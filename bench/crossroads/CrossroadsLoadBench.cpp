// Loading a crossroads of the trainer as the student waits for it (the table's look-up, the clip's
// opening, its first frame on show), the first of a run and then again, and a hover over a vehicle
// until its frame is on show: the demo's crossroads 604 and its clip. Needs ffmpeg; offscreen.

#include "core/Globals.h"
#include "core/InstallPaths.h"
#include "crossroads/model/CrossEngine.h"
#include "crossroads/model/CrossTrainer.h"
#include "crossroads/model/VideoCrossPlayer.h"
#include "demo/DemoClips.h"
#include "demo/DemoCrossroads.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

TCrossTable* g_table = nullptr;

// The trainer as the window sets it up: window messages run while it works.
void asTheWindow(CrossTrainer& trainer) {
    trainer.hooks.pompa = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
}

// Waits until the player shows a frame of this time; false after 10 s.
bool waitFor(VideoCrossPlayer& player, int frame) {
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        const qint64 shown = player.clipPlayer().shownFrameMs();
        if (shown >= 0 && shown / 40 == frame)
            return true;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    }
    return false;
}

// CaricaIncrocio to the frame of the right animation's start on show, in milliseconds.
double load(CrossTrainer& trainer, const CrossEngine& engine, VideoCrossPlayer& player) {
    QElapsedTimer timer;
    timer.start();
    trainer.CaricaIncrocio(QStringLiteral("604"));
    if (engine.CrossEngineInfo.FileName.isEmpty() || !waitFor(player, 4)) {
        std::fprintf(stderr, "file '%s' shown %lld\n", qPrintable(engine.CrossEngineInfo.FileName),
                     player.clipPlayer().shownFrameMs());
        return -1;
    }
    return double(timer.nsecsElapsed()) / 1e6;
}

void LoadCrossroads(benchmark::State& state) {
    VideoCrossPlayer player([](const QImage&) {});
    CrossEngine engine(player);
    CrossTrainer trainer(*g_table, engine);
    asTheWindow(trainer);
    load(trainer, engine, player); // the first load of a run is measured apart
    for (auto _ : state) {
        const double ms = load(trainer, engine, player);
        if (ms < 0) {
            state.SkipWithError("the crossroads did not show");
            return;
        }
        state.SetIterationTime(ms / 1000.0);
    }
    engine.CloseCross();
}

void HoverSeek(benchmark::State& state) {
    VideoCrossPlayer player([](const QImage&) {});
    CrossEngine engine(player);
    CrossTrainer trainer(*g_table, engine);
    asTheWindow(trainer);
    if (load(trainer, engine, player) < 0) {
        state.SkipWithError("the crossroads did not show");
        return;
    }
    int vehicle = 0;
    for (auto _ : state) {
        vehicle = vehicle % 3 + 1;
        QElapsedTimer timer;
        timer.start();
        trainer.HotspotMouseMove(vehicle);
        if (!waitFor(player, vehicle)) {
            state.SkipWithError("the vehicle's frame did not show");
            return;
        }
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
    engine.CloseCross();
}

} // namespace

BENCHMARK(LoadCrossroads)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(HoverSeek)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

int main(int argc, char** argv) {
    bench::silentMediaOffscreen();
    QApplication app(argc, argv);
    QTemporaryDir folder;
    installPaths().PathCrs = folder.filePath(QStringLiteral("Cross/"));
    QDir().mkpath(installPaths().PathCrs);
    const demo::DemoCrossroads& c = demo::demoCrossroads().first();
    QString error;
    const QString table = folder.filePath(QStringLiteral("rk_cross.cds"));
    if (!demo::ffmpegAvailable() || !demo::writeCrossroadsTable(table, {c.record}, &error) ||
        !demo::buildCrossroadsClip(installPaths().PathCrs, c, &error)) {
        std::fprintf(stderr, "the demo crossroads could not be made: %s\n", qPrintable(error));
        return 1;
    }
    TCrossTable crossTable;
    crossTable.Open(table);
    g_table = &crossTable;
    {
        VideoCrossPlayer player([](const QImage&) {});
        CrossEngine engine(player);
        CrossTrainer trainer(crossTable, engine);
        asTheWindow(trainer);
        std::printf("first load of the run: %.1f ms\n", load(trainer, engine, player));
        engine.CloseCross();
    }
    bench::runBenchmarks(argc, argv);
    return 0;
}

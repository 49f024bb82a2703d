#pragma once

// What every benchmark program does the same way: a quiet program on the offscreen platform,
// the Google Benchmark run, the median of a few timed runs.
#include "core/Globals.h"
#include "core/Log.h"

#include <QElapsedTimer>
#include <QtGlobal>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace bench {

// Before the application object: no window reaches a screen unless a platform was chosen.
inline void offscreenUnlessChosen() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Before the application object of a benchmark that plays clips: the offscreen platform and the
// media backend the program uses, with sound going nowhere.
inline void silentMediaOffscreen() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_MEDIA_BACKEND", "gstreamer");
    qputenv("GST_PLUGIN_FEATURE_RANK", "fakeaudiosink:MAX");
}

// After it: the program's state, with no log file and no beeps.
inline void quietProgram() {
    InitGlobals();
    ModoLogging = 0;
    ModoBeep = 0;
}

inline void runBenchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}

inline double medianMs(const std::function<void()>& work, int runs) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace bench

#pragma once

// What every benchmark program does the same way: a quiet program on the offscreen platform,
// the Google Benchmark run, the median of a few timed runs.
#include "core/Globals.h"
#include "core/Log.h"

#include <QElapsedTimer>
#include <QFile>
#include <QtGlobal>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <utility>
#include <vector>

namespace bench {

// Before the application object: no window reaches a screen unless a platform was chosen.
inline void offscreenUnlessChosen() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Before the application object of a benchmark that plays clips: the offscreen platform, with no
// sound server, so that sound goes nowhere.
inline void silentMediaOffscreen() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("PULSE_SERVER", "unix:/nonexistent/vantorigo-no-sound");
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

// Wall and processor time of a piece of work. The processor time is that of every thread of the
// process, so a piece spread over several cores shows more of it than of wall time; on a busy
// machine it is the steadier of the two.
struct Timing {
    double wallMs = 0;
    double cpuMs = 0;
};

inline double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Wall and processor times of runs of one piece of work, and their medians.
class TimingSamples {
public:
    void time(const std::function<void()>& work) {
        const double cpu = processCpuMs();
        QElapsedTimer timer;
        timer.start();
        work();
        m_walls.push_back(timer.nsecsElapsed() / 1e6);
        m_cpus.push_back(processCpuMs() - cpu);
    }

    Timing median() {
        std::sort(m_walls.begin(), m_walls.end());
        std::sort(m_cpus.begin(), m_cpus.end());
        return {m_walls[m_walls.size() / 2], m_cpus[m_cpus.size() / 2]};
    }

private:
    std::vector<double> m_walls;
    std::vector<double> m_cpus;
};

// The medians of both over `runs`; `prepare`, when given, runs untimed before each.
inline Timing medianTiming(const std::function<void()>& work, int runs, const std::function<void()>& prepare = {}) {
    TimingSamples samples;
    for (int i = 0; i < runs; ++i) {
        if (prepare)
            prepare();
        samples.time(work);
    }
    return samples.median();
}

// The medians of two pieces of work timed in turns, one run of each at a time: a change of the
// machine's load or of the disk's pace falls on both alike, so their ratio holds where two
// separate series would each catch another moment. `prepareFirst`, when given, runs untimed
// before each run of `first`.
inline std::pair<Timing, Timing> interleavedMedianTimings(const std::function<void()>& first,
                                                          const std::function<void()>& second, int runs,
                                                          const std::function<void()>& prepareFirst = {}) {
    TimingSamples firsts;
    TimingSamples seconds;
    for (int i = 0; i < runs; ++i) {
        if (prepareFirst)
            prepareFirst();
        firsts.time(first);
        seconds.time(second);
    }
    return {firsts.median(), seconds.median()};
}

// The machine's load averages as "1.00 0.80 0.50", to print beside every figure.
inline QByteArray machineLoad() {
    QFile loadavg(QStringLiteral("/proc/loadavg"));
    if (!loadavg.open(QIODevice::ReadOnly))
        return "unknown";
    return loadavg.readAll().split(' ').mid(0, 3).join(' ');
}

} // namespace bench

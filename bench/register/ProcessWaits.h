#pragma once

// Where a piece of work's time off the processor went: waiting for a processor the machine's
// load kept busy (the scheduler's run-queue time), or blocked (a disk read, a sleep, an answer),
// with the bytes read from the disk, the major page faults and the times the process gave up the
// processor of its own accord, which tell a disk from a sleep or a lock.

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace bench {

struct ProcessWaits {
    // The main thread's, where the register loads and the window draws.
    double runningMs = 0;  // on a processor
    double queuedMs = 0;   // ready, waiting for a processor
    double diskReadMb = 0; // read from the disk, not the page cache
    long majorFaults = 0;
    long voluntarySwitches = 0;

    static ProcessWaits now() {
        ProcessWaits waits;
        // The scheduler's own account of the main thread: ns run, ns waited on a run queue.
        std::ifstream schedstat("/proc/self/task/" + std::to_string(getpid()) + "/schedstat");
        double runNs = 0, queueNs = 0;
        if (schedstat >> runNs >> queueNs) {
            waits.runningMs = runNs / 1e6;
            waits.queuedMs = queueNs / 1e6;
        }
        std::ifstream io("/proc/self/io");
        for (std::string key; io >> key;) {
            double value = 0;
            io >> value;
            if (key == "read_bytes:")
                waits.diskReadMb = value / (1024.0 * 1024.0);
        }
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        waits.majorFaults = usage.ru_majflt;
        waits.voluntarySwitches = usage.ru_nvcsw;
        return waits;
    }

    ProcessWaits operator-(const ProcessWaits& earlier) const {
        return {runningMs - earlier.runningMs, queuedMs - earlier.queuedMs, diskReadMb - earlier.diskReadMb,
                majorFaults - earlier.majorFaults, voluntarySwitches - earlier.voluntarySwitches};
    }
};

} // namespace bench

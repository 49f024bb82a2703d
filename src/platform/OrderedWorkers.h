#pragma once

#include <QString>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Runs job(index, worker) for every index from 0 to count - 1 on `workers` threads, each thread
// taking the next index as soon as it is free, at most `window` indices ahead of the one the
// caller waits for next; `worker` (0 to workers - 1) lets a job keep state of its thread. The
// caller takes the outcomes in index order on its own thread. A job that fails (returns a reason,
// or throws) stops the handing out: only the jobs already started finish, so a failure costs
// little more than the work in flight. Destroying the pool stops it and waits for those jobs.
class OrderedWorkers {
public:
    // Empty when the job succeeded, else why it failed.
    using Job = std::function<QString(int index, int worker)>;

    OrderedWorkers(int workers, int count, int window, Job job);
    // One worker per processor.
    static int defaultCount();
    ~OrderedWorkers();
    OrderedWorkers(const OrderedWorkers&) = delete;
    OrderedWorkers& operator=(const OrderedWorkers&) = delete;

    // Blocks until job(index) has ended and gives its outcome; everything the job did is then
    // visible to the caller. Indices are waited for in order, each once: waiting for one lets
    // the workers run up to `window` past it. An index never started, because an earlier one
    // failed, gives a reason too (a caller stopping at the first failure never meets one).
    QString waitFor(int index);

private:
    enum class State : char { Pending, Done, Failed };
    void run(int worker);

    const int m_count;
    const int m_window;
    const Job m_job;
    std::vector<State> m_state;
    std::vector<QString> m_errors;
    std::mutex m_mutex;
    std::condition_variable m_handOut; // the workers wait here for an index to take
    std::condition_variable m_ended;   // the caller waits here for the index it awaits
    int m_handedOut = 0;
    int m_awaited = 0; // the index waited for last: the window starts there
    bool m_stop = false;
    std::vector<std::thread> m_threads;
};

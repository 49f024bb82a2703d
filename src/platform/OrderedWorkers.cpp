#include "platform/OrderedWorkers.h"

#include <QThread>

#include <algorithm>
#include <exception>

OrderedWorkers::OrderedWorkers(int workers, int count, int window, Job job)
    : m_count(std::max(0, count)), m_window(std::max(1, window)), m_job(std::move(job)),
      m_state(size_t(m_count), State::Pending), m_errors(size_t(m_count)) {
    const int threads = std::min(std::max(1, workers), m_count);
    m_threads.reserve(size_t(threads));
    for (int worker = 0; worker < threads; ++worker)
        m_threads.emplace_back([this, worker] { run(worker); });
}

int OrderedWorkers::defaultCount() {
    return std::max(1, QThread::idealThreadCount());
}

OrderedWorkers::~OrderedWorkers() {
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_handOut.notify_all();
    for (std::thread& t : m_threads)
        t.join();
}

void OrderedWorkers::run(int worker) {
    std::unique_lock lock(m_mutex);
    while (true) {
        m_handOut.wait(lock, [&] { return m_stop || (m_handedOut < m_count && m_handedOut < m_awaited + m_window); });
        if (m_stop)
            return;
        const int index = m_handedOut++;
        lock.unlock();
        QString error;
        try {
            error = m_job(index, worker);
        } catch (const std::exception& e) {
            error = QString::fromLocal8Bit(e.what());
            if (error.isEmpty())
                error = QStringLiteral("errore imprevisto");
        }
        lock.lock();
        if (error.isEmpty()) {
            m_state[size_t(index)] = State::Done;
        } else {
            m_state[size_t(index)] = State::Failed;
            m_errors[size_t(index)] = std::move(error);
            m_stop = true;
            m_handOut.notify_all();
        }
        // The caller is woken for the job it waits for alone: woken at every job's end, with
        // thousands of small jobs it spent more time being scheduled than using what they made.
        if (index == m_awaited || m_stop)
            m_ended.notify_one();
    }
}

QString OrderedWorkers::waitFor(int index) {
    std::unique_lock lock(m_mutex);
    // The workers are woken only when the window held them back: once every index is handed out
    // they would wake at each of thousands of calls for nothing.
    const bool windowHeldThem = m_handedOut < m_count && m_handedOut >= m_awaited + m_window;
    m_awaited = index;
    if (windowHeldThem)
        m_handOut.notify_all();
    m_ended.wait(lock, [&] { return m_state[size_t(index)] != State::Pending || (m_stop && index >= m_handedOut); });
    switch (m_state[size_t(index)]) {
    case State::Done:
        return {};
    case State::Failed:
        return m_errors[size_t(index)];
    case State::Pending:
        break;
    }
    return QStringLiteral("non eseguito: un'operazione precedente non è riuscita");
}

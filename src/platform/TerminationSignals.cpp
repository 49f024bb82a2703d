/*
 * Carries a termination signal from the signal handler to the event loop, with a thread watching
 * that it is answered. onSignal() counts the signal, writes its number to a socket pair and posts
 * a semaphore. The notifier reads the number, calls the handler and counts the answer; the
 * watchdog compares the two counts until the deadline. Everything the signal handler touches must
 * exist before sigaction() installs it.
 */
#include "platform/TerminationSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <semaphore.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace platform {

namespace {

int g_pipe[2] = {-1, -1};
std::function<void(int)> g_handler;
sem_t g_signalled;
volatile sig_atomic_t g_lastSignal = 0;
std::atomic<int> g_graceMs{5000};
// Signals received, and those whose handler has run to its end on the event loop's thread.
std::atomic<unsigned> g_received{0};
std::atomic<unsigned> g_answered{0};
static_assert(std::atomic<unsigned>::is_always_lock_free, "counted in a signal handler");

void onSignal(int signal) {
    // write() and sem_post() may change errno, which the interrupted code may be about to read.
    const int savedErrno = errno;
    const auto byte = static_cast<char>(signal);
    g_lastSignal = signal;
    ++g_received;
    // Only async-signal-safe work here: wake the event loop through the socket pair, and the
    // watchdog through its semaphore.
    [[maybe_unused]] const auto written = ::write(g_pipe[0], &byte, 1);
    sem_post(&g_signalled);
    errno = savedErrno;
}

[[noreturn]] void watchEveryEnding() {
    for (;;) {
        // sem_wait() also returns when a signal interrupts it, so it is repeated until a post is
        // really taken.
        while (sem_wait(&g_signalled) != 0) {
        }
        // With 2 received and 1 answered, the wait lasts until the second answer or the deadline.
        // Signals arriving later have posts of their own.
        const unsigned received = g_received.load();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(g_graceMs.load());
        while (g_answered.load() < received && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (g_answered.load() >= received)
            continue;
        // No log line: the log's lock may be held by the very thread that is stuck.
        static const char note[] = "Vantorigo: il programma non ha risposto al segnale di chiusura, uscita immediata\n";
        [[maybe_unused]] const auto written = ::write(STDERR_FILENO, note, sizeof note - 1);
        ::_exit(128 + g_lastSignal);
    }
}

} // namespace

void onTerminationSignals(std::function<void(int signal)> handler, int graceMs) {
    g_handler = std::move(handler);
    g_graceMs = graceMs;
    // On a later call the pair already exists: the new handler and grace time are in place, and a
    // second thread or notifier would only compete for the same signals.
    if (g_pipe[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM, 0, g_pipe) != 0)
        return;
    sem_init(&g_signalled, 0, 0);
    std::thread(watchEveryEnding).detach();
    auto* notifier = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char byte = 0;
        if (::read(g_pipe[1], &byte, 1) != 1)
            return;
        if (g_handler)
            g_handler(static_cast<unsigned char>(byte));
        // Counted after the handler returns, so one that hangs leaves the count behind and the
        // watchdog ends the process.
        ++g_answered;
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(sig, &action, nullptr);
}

const char* terminationSignalName(int signal) {
    switch (signal) {
    case SIGTERM:
        return "SIGTERM";
    case SIGINT:
        return "SIGINT";
    case SIGHUP:
        return "SIGHUP";
    default:
        return "?";
    }
}

} // namespace platform

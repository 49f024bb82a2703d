#pragma once

#include <functional>

namespace platform {

// Hands SIGTERM, SIGINT and SIGHUP to `handler` on the event loop's thread, so that a session
// logout, a system shutdown or a kill from a terminal runs the program's orderly ending (student's
// files saved, desktop restored, last log line written). Every signal calls the handler again.
// Call after the application object exists; a later call replaces the handler.
//
// A thread of its own watches every signal: when the event loop's thread has not run the handler
// to its end within `graceMs` (it is stuck in a call that does not return), the process ends at
// once with 128 + the signal's number. Every stored file is written aside and renamed into place,
// so an end in the middle of a save leaves the previous file whole.
void onTerminationSignals(std::function<void(int signal)> handler, int graceMs = 5000);

// "SIGTERM", "SIGINT", "SIGHUP", or the number.
const char* terminationSignalName(int signal);

} // namespace platform

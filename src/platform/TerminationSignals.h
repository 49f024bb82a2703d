#pragma once

#include <functional>

namespace platform {

// Hands SIGTERM, SIGINT and SIGHUP to `handler` on the event loop's thread, so that a session
// logout, a system shutdown or a kill from a terminal runs the program's orderly ending (student's
// files saved, desktop restored, last log line written). Every signal calls the handler again.
// Call after the application object exists; a later call replaces the handler.
void onTerminationSignals(std::function<void(int signal)> handler);

// "SIGTERM", "SIGINT", "SIGHUP", or the number.
const char* terminationSignalName(int signal);

} // namespace platform

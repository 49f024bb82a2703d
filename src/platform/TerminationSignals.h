#pragma once

namespace platform {

// Turns SIGTERM, SIGINT and SIGHUP into an orderly QCoreApplication::quit(), so that a session
// logout or a kill from a terminal still runs the program's closing path (desktop restored,
// last log line written). Call once, after the application object exists.
void quitOnTerminationSignals();

} // namespace platform

#pragma once

// The program from the application object on: refuses an unsuitable screen and a second running
// copy, creates the long-lived windows (FormsRegistry) in their order, runs the event loop until
// the login window closes or the program is told to end, then destroys the windows. The caller
// has made the application object and registered the windows of the layers above the shell.
// The exit code is non-zero only when the windows could not be created.
int ProgramMain();

#pragma once

namespace platform {

// The system's font configuration (every configuration file and the font list) is read once per
// process, by the first window that shows text. Read on another thread from the very start, it
// is ready by the time the program has connected to the display and built its first window.
void startReadingFontConfiguration();
// Waits for that reading, so that the windows' thread does not read it a second time alongside.
// Returns at once when none was started.
void waitForFontConfiguration();

} // namespace platform

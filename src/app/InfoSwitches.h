#pragma once

// "--help" or "--version" as the first argument: the usage or the build is printed on standard
// output and the program is to end with code 0, before any window, display or lock is needed, so
// that a package check or a person at a terminal can ask without starting a station. Any other
// first argument is the program's own (a launcher's start, the import, the home rebuild).
bool answerInfoSwitch(int argc, char* argv[]);

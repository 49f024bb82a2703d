#pragma once

#include <QString>

#include <functional>

// The one way the running program ends, whatever asks for it: the login window's closing (its
// menu, the options window's exit, the home edition's "Uscita"), a failed start or home login, the
// school server's power-off order and a termination signal. In this order:
//  1. the logged-in student's question archive and exam-sheet history are saved (an unfinished
//     exam sheet is dropped, as its own exit drops it);
//  2. the desktop is put back, the audio let go and ">STOP:" logged;
//  3. every event loop is left, modal windows included, without asking anything.
// Only the first request does the first two steps; a later one (a second signal) leaves the loops
// again. The layers above the shell register their steps at start; an empty step is skipped.
struct ProgramEndSteps {
    std::function<void()> saveStudent; // the quiz form: archive and history of the logged-in student
    std::function<void()> finish;      // the login window: gamma, volume, desktop, ">STOP:"
    // Leaves the event loops with the exit code: the program's entry sets it around its loop.
    // Empty: there is no loop to leave (tests record it instead).
    std::function<void(int exitCode)> leave;
};
ProgramEndSteps& programEndSteps();

// `why` goes into the log line that opens the ending.
void EndProgram(const QString& why, int exitCode = 0);

// SIGTERM, SIGINT and SIGHUP end the program through EndProgram, from any window.
void EndProgramOnTerminationSignals();

// True once EndProgram has run: windows that would open another modal step return at once.
bool ProgramEnding();

// Tests: back to a program that is not ending, without steps.
void ResetProgramEndForTesting();

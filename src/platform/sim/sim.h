// The simulated PC's entry: options, script and trace, then the program; and its hooks for in-process tests.
#pragma once

#include <cstdint>
#include <string>

int SimMain(int argc, char** argv);

// ---- for tests that drive the platform in-process ----
// Puts the whole simulated machine back to its start: clock 0, no script, no faults,
// default options, the trace kept in memory (see SimTraceText).
void SimResetForTests();
// Replaces the script with the actions of text (one a line, as in a script file).
// On a bad line returns false, leaves the old script in place and sets error to
// "line N: what is wrong".
bool SimLoadScript(const std::string& text, std::string& error);
// Adds a row to the fault table: op is open, create, read, write, close, erase or attr.
void SimAddFault(const std::string& op, const std::string& name, int code);
// The trace lines written since the reset, when no trace file is open.
std::string SimTraceText();
// The screen's text as last handed to the backend (BkScreenText), for tests.
std::string SimScreenText();
// For in-process harnesses that must outlive the program's own end (fuzzers): when set,
// the end of a run calls hook with the exit code instead of ending the process. The hook
// must not return (it throws, say); nullptr puts the normal end back.
void SimSetExitHookForTests(void (*hook)(int code));
// For in-process harnesses that look at every frame as it is shown (a frame of height rows,
// width colour indices each); nullptr takes the hook away. SimResetForTests leaves it alone.
void SimSetFrameHookForTests(void (*hook)(const uint8_t* pixels, int width, int height));
// The last wait for the user as the pacing asked for it: how many there were since the reset,
// the refresh it was to end at here and the deadline that the pacing worked out for it.
struct SimUserWait {
    uint64_t count = 0;
    uint64_t refreshUs = 0;
    uint64_t latestUs = 0;
};
SimUserWait SimLastUserWaitForTests();

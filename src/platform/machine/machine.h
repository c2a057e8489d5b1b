// The neutral machine that every backend drives: arguments, key buffer, exit and breaks (the pacing and frames are pacing.h).
// Only code under src/platform includes this.
#pragma once

#include <string>
#include <vector>

// ---- start-up ----
// The program's arguments, argv[0] first, as the start of the run (or a test) set them.
const std::vector<std::string>& MachineArgs();
void SetMachineArgs(const std::vector<std::string>& args);

// machine.cpp's part of MachineResetForTests (machine_reset.h): the key buffer, the breaks,
// the handlers and what is registered for the exit.
void MachineStateResetForTests();

// ---- key buffer ----
constexpr int kKeyBufferKeystrokes = 15;  // what the PC's buffer holds; further keys are dropped
void KbdPush(unsigned char code);  // an extended key is pushed as 0 and then its scan code
bool KbdEmpty();
unsigned char KbdPop();

// ---- exit ----
// Registers a function that every exit runs before the run ends (the files register their
// writing out); one registered already is not added again. They run in the order registered.
void AtMachineExit(void (*atExit)());
// Ends the run: runs the registered functions, traces "exit N", shows the last picture where the
// screen shows it after the end, and leaves through the backend.
// While a break's handler runs, code 0 ends with the break's own code instead.
[[noreturn]] void MachineExit(int code);

// ---- breaks ----
void RequestBreak(int signalNumber);  // 0 for a closed window
// Runs the break handler when a break is pending, then ends the run with MachineExit (0).
void CheckBreak();
bool BreakPending();                  // a break waits for CheckBreak (a wait ends for it)
void SetMachineBreakHandler(void (*handler)());  // the program's, through SetBreakHandler
void SetMachineSuspendHandler(void (*handler)());  // the program's, through SetSuspendHandler
void RunSuspendHandler();             // the host may end the program soon without a break

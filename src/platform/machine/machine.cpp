// The neutral machine's start-up, its key buffer, and the break that ends a run from outside.
#include "platform/machine/machine.h"

#include <csignal>
#include <deque>

#include "platform/backend.h"
#include "platform/system.h"

static std::vector<std::string> machineArgs;          // the command line, argv[0] first
static std::deque<unsigned char> keyBuffer;           // codes waiting for ReadKey
static volatile std::sig_atomic_t pendingBreak = -1;  // -1 none, 0 window closed, else the signal
static bool breakRunning = false;                     // the program's break handler has started
static int breakExitCode = 0;                         // what Halt (0) ends with while it runs
static BreakHandler breakHandler = nullptr;           // installed by the program at start-up

void MachineRun(const std::vector<std::string>& args) {
    machineArgs = args;
    ProgramMain();
    // The program ends only through Halt; an entry that returns ends like a normal exit.
    Halt(0);
}

const std::vector<std::string>& MachineArgs() { return machineArgs; }
void SetMachineArgs(const std::vector<std::string>& args) { machineArgs = args; }

void MouseDriverResetForTests();
void PacingResetForTests();

void MachineResetForTests() {
    keyBuffer.clear();
    pendingBreak = -1;
    breakRunning = false;
    breakExitCode = 0;
    breakHandler = nullptr;
    MouseDriverResetForTests();
    PacingResetForTests();
}

void KbdPush(unsigned char code) { keyBuffer.push_back(code); }
bool KbdEmpty() { return keyBuffer.empty(); }

unsigned char KbdPop() {
    if (keyBuffer.empty()) return 0;
    unsigned char c = keyBuffer.front();
    keyBuffer.pop_front();
    return c;
}

void SetBreakHandler(BreakHandler handler) { breakHandler = handler; }

// Safe inside a signal handler: it only stores a number.
void RequestBreak(int signalNumber) {
    if (pendingBreak < 0) pendingBreak = signalNumber;
}

bool BreakPending() { return pendingBreak >= 0 && !breakRunning; }

void CheckBreak() {
    if (pendingBreak < 0 || breakRunning) return;
    int reason = pendingBreak;
    breakRunning = true;
    breakExitCode = reason == 0 ? 0 : 128 + reason;
    BkEvent("break " + std::to_string(reason));
    if (breakHandler) breakHandler();
    Halt(0);
}

int ExitCodeForHalt(int code) { return breakRunning && code == 0 ? breakExitCode : code; }

// The neutral machine's arguments, its key buffer, its exit, and the break that ends a run from outside.
#include "platform/machine/machine.h"

#include <csignal>
#include <deque>

#include "platform/backend.h"
#include "platform/machine/pacing.h"
#include "platform/reader/announcements.h"

namespace {

std::vector<std::string> machineArgs;          // the command line, argv[0] first
std::deque<unsigned char> keyBuffer;           // codes waiting for ReadKey
int keystrokesWaiting = 0;                     // keystrokes in keyBuffer, an extended key once
bool pushingScanCode = false;                  // the last code pushed began an extended key
bool droppingScanCode = false;                 // ... and that key found the buffer full
bool poppingScanCode = false;                  // the last code popped began an extended key
volatile std::sig_atomic_t pendingBreak = -1;  // -1 none, 0 window closed, else the signal
bool breakRunning = false;                     // the program's break handler has started
int breakExitCode = 0;                         // what Halt (0) ends with while it runs
void (*breakHandler)() = nullptr;              // installed by the program at start-up
std::vector<void (*)()> atExitFunctions;       // what every exit runs first, in order
void (*suspendHandler)() = nullptr;            // installed by the program at start-up

}  // namespace

const std::vector<std::string>& MachineArgs() { return machineArgs; }
void SetMachineArgs(const std::vector<std::string>& args) { machineArgs = args; }

void MachineStateResetForTests() {
    keyBuffer.clear();
    keystrokesWaiting = 0;
    pushingScanCode = droppingScanCode = poppingScanCode = false;
    pendingBreak = -1;
    breakRunning = false;
    breakExitCode = 0;
    breakHandler = nullptr;
    suspendHandler = nullptr;
    atExitFunctions.clear();
}

// The PC's buffer holds 15 keystrokes, each a character and a scan code: an extended key is
// one keystroke although ReadKey gives it as two codes. A key that finds the buffer full is
// lost, as on the PC (which beeped), so a key held through a slow screen stops with it.
void KbdPush(unsigned char code) {
    if (pushingScanCode) {
        pushingScanCode = false;
        if (!droppingScanCode) keyBuffer.push_back(code);
        return;
    }
    pushingScanCode = code == 0;
    droppingScanCode = keystrokesWaiting >= kKeyBufferKeystrokes;
    if (droppingScanCode) return;
    ++keystrokesWaiting;
    keyBuffer.push_back(code);
}

bool KbdEmpty() { return keyBuffer.empty(); }

unsigned char KbdPop() {
    if (keyBuffer.empty()) return 0;
    unsigned char c = keyBuffer.front();
    keyBuffer.pop_front();
    // The keystroke leaves the buffer with its first code; ReadKey keeps an extended key's
    // scan code for the next call.
    if (poppingScanCode) {
        poppingScanCode = false;
    } else {
        poppingScanCode = c == 0;
        --keystrokesWaiting;
    }
    return c;
}

void AtMachineExit(void (*atExit)()) {
    for (void (*registered)() : atExitFunctions)
        if (registered == atExit) return;
    atExitFunctions.push_back(atExit);
}

void MachineExit(int code) {
    for (void (*atExit)() : atExitFunctions) atExit();
    if (breakRunning && code == 0) code = breakExitCode;
    ReaderEnd(CurrentDisplayMode() == DisplayMode::Graphics);
    BkEvent("exit " + std::to_string(code));
    PaceRunEnd();
    BkExit(code);
    // Only a screen that outlives the run (the page's) comes back here.
    PaceAfterRun();
}

void SetMachineBreakHandler(void (*handler)()) { breakHandler = handler; }

void SetMachineSuspendHandler(void (*handler)()) { suspendHandler = handler; }

void RunSuspendHandler() {
    // Once a break runs, it saves what there is to save itself.
    if (suspendHandler && !breakRunning) suspendHandler();
}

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
    MachineExit(0);
}

// Ctrl+C, Ctrl+Break and a closed console, a log-off or a shut-down become break requests on Windows.
#include "platform/host/signals.h"

#include <windows.h>

#include <csignal>

#include "platform/machine/machine.h"

namespace {

// The numbers the break is reported with are those of the POSIX signals it stands for, so that
// the exit codes are the same everywhere: an interrupt 2, a closed console 1 (a hang-up).
constexpr int kInterrupt = 2;
constexpr int kHangUp = 1;

void (*breakWake)() = nullptr;

// Windows calls this on a thread of its own, so it may wake the program's wait directly.
BOOL WINAPI OnConsoleEvent(DWORD event) {
    const bool interrupt = event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
    RequestBreak(interrupt ? kInterrupt : kHangUp);
    if (breakWake) breakWake();
    // A closed console ends the process once this returns: the program's thread is given the
    // time Windows allows to save what the break saves and to end the run itself.
    if (!interrupt) ::Sleep(INFINITE);
    return TRUE;
}

// What the C library raises (an interrupt or a request to end, from within the process).
void OnRaisedSignal(int sig) {
    std::signal(sig, OnRaisedSignal);
    RequestBreak(sig == SIGTERM ? SIGTERM : kInterrupt);
    if (breakWake) breakWake();
}

}  // namespace

void InstallBreakSignals(void (*wake)()) {
    breakWake = wake;
    // A window program may have been started with Ctrl+C ignored (as Windows starts those it
    // gives no console): the break is the player's, so it is taken again.
    ::SetConsoleCtrlHandler(nullptr, FALSE);
    ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
    for (int sig : {SIGINT, SIGTERM, SIGBREAK}) std::signal(sig, OnRaisedSignal);
}

void WithoutBreaks(const std::function<void()>& body) { body(); }

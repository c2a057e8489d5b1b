// SIGINT, SIGTERM and SIGHUP become break requests; the program's handler runs at its next wait.
#include "platform/host/signals.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include "platform/machine/machine.h"

namespace {

constexpr int kBreakSignals[] = {SIGINT, SIGTERM, SIGHUP};

int breakWakeFd = -1;

void OnBreakSignal(int sig) {
    RequestBreak(sig);
    if (breakWakeFd >= 0) {
        const char byte = 1;
        // A full pipe already holds a wake-up; nothing is lost by dropping this one.
        [[maybe_unused]] ssize_t written = write(breakWakeFd, &byte, 1);
    }
}

}  // namespace

void InstallBreakSignals(int wakeFd) {
    breakWakeFd = wakeFd;
    struct sigaction sa {};
    sa.sa_handler = OnBreakSignal;
    sigemptyset(&sa.sa_mask);
    // File and console calls carry on after the handler instead of failing with EINTR.
    sa.sa_flags = SA_RESTART;
    for (int sig : kBreakSignals) sigaction(sig, &sa, nullptr);

    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
}

sigset_t BlockBreakSignals() {
    sigset_t breaks, before;
    sigemptyset(&breaks);
    for (int sig : kBreakSignals) sigaddset(&breaks, sig);
    pthread_sigmask(SIG_BLOCK, &breaks, &before);
    return before;
}

void RestoreSignalMask(const sigset_t& before) { pthread_sigmask(SIG_SETMASK, &before, nullptr); }

// SIGINT, SIGTERM and SIGHUP become break requests; the program's handler runs at its next wait.
#include "platform/host/signals.h"

#include <signal.h>

#include "platform/machine/machine.h"

namespace {

void OnBreakSignal(int sig) { RequestBreak(sig); }

}  // namespace

void InstallBreakSignals() {
    struct sigaction sa {};
    sa.sa_handler = OnBreakSignal;
    sigemptyset(&sa.sa_mask);
    // File and console calls carry on after the handler instead of failing with EINTR.
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &sa, nullptr);

    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
}

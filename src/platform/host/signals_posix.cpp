// SIGINT, SIGTERM and SIGHUP become break requests; the program's handler runs at its next wait.
#include "platform/host/signals.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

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

// A thread of its own sleeps on a pipe that the signal handler writes to and calls wake for
// each byte; it takes none of the signals itself. Returns the pipe's end for the handler.
int StartWaker(void (*wake)()) {
    int ends[2] = {-1, -1};
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return -1;
    // The reading end blocks: the thread sleeps in read until a signal comes.
    fcntl(ends[0], F_SETFL, 0);
    const int readEnd = ends[0];
    WithoutBreaks([&] {
        std::thread([readEnd, wake] {
            char byte;
            while (read(readEnd, &byte, 1) == 1 || errno == EINTR) wake();
        }).detach();
    });
    return ends[1];
}

}  // namespace

void InstallBreakSignals(void (*wake)()) {
    breakWakeFd = wake ? StartWaker(wake) : -1;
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

void WithoutBreaks(const std::function<void()>& body) {
    sigset_t breaks, before;
    sigemptyset(&breaks);
    for (int sig : kBreakSignals) sigaddset(&breaks, sig);
    pthread_sigmask(SIG_BLOCK, &breaks, &before);
    body();
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

// Runs kvelin-sim with a pipe in place of one screenshot, and signals it while it writes there.
#include "app/support/break_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace {

// The smallest pipe Linux allows; the gate fills it before the run starts, so that the
// simulator's first write into it waits, however small its picture, until the gate reads.
constexpr int kPipeHold = 4096;

// One gate's pipe: its read and write ends, and a watch that tells when the simulator opens it.
struct GatePipe {
    int read = -1;
    int write = -1;
    int watch = -1;
};

void ClosePipe(GatePipe& p) {
    for (int* fd : {&p.read, &p.write, &p.watch}) {
        if (*fd >= 0) close(*fd);
        *fd = -1;
    }
}

bool OpenPipe(const std::string& path, GatePipe& p) {
    if (mkfifo(path.c_str(), 0600) != 0) return false;
    p.read = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (p.read < 0) return false;
    p.write = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (p.write < 0 || fcntl(p.read, F_SETPIPE_SZ, kPipeHold) != kPipeHold) return false;
    std::string filler(kPipeHold, '\0');
    if (::write(p.write, filler.data(), filler.size()) != kPipeHold) return false;
    // Watched only now, so that the gate's own opens are not taken for the simulator's.
    p.watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    return p.watch >= 0 && inotify_add_watch(p.watch, path.c_str(), IN_OPEN) >= 0;
}

// Whether the run has ended (it is left to be reaped by FinishRun).
bool Ended(pid_t pid) {
    siginfo_t info{};
    return waitid(P_PID, pid, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

// Waits until the simulator has opened the pipe; false when the run ends first.
bool WaitForWriter(const GatePipe& p, pid_t pid) {
    for (;;) {
        pollfd w{p.watch, POLLIN, 0};
        if (poll(&w, 1, 20) > 0) return true;
        if (Ended(pid)) return false;
    }
}

// Lets the held simulator write its picture and waits until it has closed the pipe.
void Drain(GatePipe& p) {
    close(p.write);
    p.write = -1;
    fcntl(p.read, F_SETFL, fcntl(p.read, F_GETFL) & ~O_NONBLOCK);
    char buf[65536];
    while (read(p.read, buf, sizeof buf) > 0) {
    }
}

}  // namespace

SimResult RunGated(const SimCase& c, const std::string& script, const std::vector<Gate>& gates,
                   const std::vector<std::string>& programArgs) {
    SimResult r;
    // The simulator writes a picture beside its target first; that name is the pipe, full before
    // the run starts: the simulator opens it without waiting and then waits in its first write.
    std::vector<GatePipe> pipes(gates.size());
    for (size_t i = 0; i < gates.size(); i++) {
        if (!OpenPipe(c.Path(gates[i].shot + ".part"), pipes[i])) {
            r.err = "no pipe for " + gates[i].shot;
            for (GatePipe& p : pipes) ClosePipe(p);
            return r;
        }
    }
    pid_t pid = c.StartRun(script, {}, programArgs);
    // Its signal handlers are installed long before the first gate, so a signal there becomes a
    // break and does not kill it. The gates must come in the script in this order.
    for (size_t i = 0; i < gates.size(); i++) {
        if (!WaitForWriter(pipes[i], pid)) break;
        gates[i].action(pid);
        Drain(pipes[i]);
    }
    for (GatePipe& p : pipes) ClosePipe(p);
    int status = 0;
    r = c.FinishRun(pid, &status);
    // Killed rather than ended: a code no program ends with, so that no test mistakes it.
    if (!WIFEXITED(status)) r.exitCode = 1000 + WTERMSIG(status);
    for (const Gate& g : gates) {
        c.Remove(g.shot);
        c.Remove(g.shot + ".part");
    }
    return r;
}

SimResult RunWithSignal(const SimCase& c, const std::string& script, int signalNumber,
                        const std::vector<std::string>& programArgs) {
    return RunGated(c, script, {{kGateShot, [signalNumber](pid_t sim) { kill(sim, signalNumber); }}},
                    programArgs);
}

// Runs kvelin-sim with a pipe in place of one screenshot, and signals it while it writes there.
#include "app/support/break_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

SimResult RunGated(const SimCase& c, const std::string& script, const std::vector<Gate>& gates,
                   const std::vector<std::string>& programArgs) {
    SimResult r;
    // The simulator writes a picture beside its target first; that name is the pipe.
    for (const Gate& g : gates) {
        if (mkfifo(c.Path(g.shot + ".part").c_str(), 0600) != 0) {
            r.err = "no pipe for " + g.shot;
            return r;
        }
    }
    pid_t pid = c.StartRun(script, {}, programArgs);
    // Opening a pipe returns once the simulator has reached that gate; its signal handlers are
    // installed long before, so a signal there becomes a break and does not kill it. The gates
    // must come in the script in this order, and the script must reach them all.
    for (const Gate& g : gates) {
        std::string pipe = c.Path(g.shot + ".part");
        int fd = open(pipe.c_str(), O_RDONLY);
        if (fd < 0) break;
        g.action(pid);
        char buf[65536];
        while (read(fd, buf, sizeof buf) > 0) {
        }
        close(fd);
    }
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

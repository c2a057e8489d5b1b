// Runs kvelin-sim with a pipe in place of one screenshot, and signals it while it writes there.
#include "app/support/break_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace {

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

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
    c.Put(".script", script);
    std::vector<std::string> args = {KVELIN_SIM, "--script", c.Path(".script"), "--trace", c.Path(".trace"), "--"};
    args.insert(args.end(), programArgs.begin(), programArgs.end());
    std::string outPath = c.Path(".stdout"), errPath = c.Path(".stderr");

    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(c.dir.c_str()) != 0) _exit(126);
        int o = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int e = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int n = open("/dev/null", O_RDONLY);
        dup2(n, 0);
        dup2(o, 1);
        dup2(e, 2);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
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
    waitpid(pid, &status, 0);
    // Killed rather than ended: a code no program ends with, so that no test mistakes it.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
    r.out = ReadWhole(outPath);
    r.err = ReadWhole(errPath);
    r.trace = ReadWhole(c.Path(".trace"));
    for (const char* f : {".script", ".stdout", ".stderr", ".trace"}) c.Remove(f);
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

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

SimResult RunWithSignal(const SimCase& c, const std::string& script, int signalNumber,
                        const std::vector<std::string>& programArgs) {
    SimResult r;
    // The simulator writes a picture beside its target first; that name is the pipe.
    std::string gate = c.Path(kGateShot + ".part");
    if (mkfifo(gate.c_str(), 0600) != 0) {
        r.err = "no pipe";
        return r;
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
    // Opening the pipe returns once the simulator has reached the gate; its signal handlers are
    // installed long before that, so the signal becomes a break and does not kill it.
    int fd = open(gate.c_str(), O_RDONLY);
    if (fd >= 0) {
        kill(pid, signalNumber);
        char buf[65536];
        while (read(fd, buf, sizeof buf) > 0) {
        }
        close(fd);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
    r.out = ReadWhole(outPath);
    r.err = ReadWhole(errPath);
    r.trace = ReadWhole(c.Path(".trace"));
    for (const char* f : {".script", ".stdout", ".stderr", ".trace"}) c.Remove(f);
    c.Remove(kGateShot);
    c.Remove(kGateShot + ".part");
    return r;
}
